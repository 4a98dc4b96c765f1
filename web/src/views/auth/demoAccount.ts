/**
 * The quick-demo account of this deployment, from build-time settings:
 * VITE_DEMO_EMAIL, VITE_DEMO_DISPLAY_NAME and VITE_DEMO_PASSWORD. Without all three there is no
 * demo account and the sign-in view hides its quick-demo panel.
 */
export interface DemoAccount {
  email: string;
  displayName: string;
  password: string;
}

export function demoAccountFrom(env: Readonly<Record<string, unknown>>): DemoAccount | null {
  const read = (name: string) => (typeof env[name] === 'string' ? (env[name] as string).trim() : '');
  const email = read('VITE_DEMO_EMAIL');
  const displayName = read('VITE_DEMO_DISPLAY_NAME');
  const password = read('VITE_DEMO_PASSWORD');
  if (email === '' || displayName === '' || password === '') return null;
  return { email, displayName, password };
}

export const DEMO_ACCOUNT: DemoAccount | null = demoAccountFrom(import.meta.env);
