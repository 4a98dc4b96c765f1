// People for browser journeys: accounts made through the sign-up page or the
// API, operations called the way another person's window would, and a page
// opened already signed in as one of them.
import type { APIRequestContext, Page } from '@playwright/test';
import { expect } from './fixtures';

let counter = 0;
export function uniqueEmail(name: string): string {
  counter += 1;
  return `${name}-${Date.now()}-${counter}@example.org`;
}

export async function signUpInBrowser(page: Page, displayName: string, email: string, password: string) {
  await page.goto('/#/signup');
  await page.getByPlaceholder('Your Name').fill(displayName);
  await page.getByPlaceholder('Email address').fill(email);
  await page.getByPlaceholder('Password (min. 6 characters)').fill(password);
  await page.getByPlaceholder('Confirm Password').fill(password);
  await page.getByRole('button', { name: 'Sign Up' }).click();
}

export interface SignedIn {
  token: string;
  uid: string;
  email: string;
  /** The signed-in answer as the server gave it, for opening a page as this person. */
  answer: { session: { token: string; expiresAt: number }; user: Record<string, unknown> };
}

/** A person made through the API, with a role already chosen ("ic" or "executor"). */
export async function signUpOverApi(
  request: APIRequestContext,
  displayName: string,
  role: 'ic' | 'executor' = 'ic',
): Promise<SignedIn> {
  const email = uniqueEmail(displayName.split(' ')[0].toLowerCase() || 'api');
  const answer = await request.post('/v1/auth/signUp', {
    data: { email, password: 'correct horse', displayName, role },
  });
  expect(answer.ok()).toBe(true);
  const body = (await answer.json()) as SignedIn['answer'];
  return { token: body.session.token, uid: String(body.user.uid), email, answer: body };
}

/** Calls an operation as `who` and returns its result; an error fails the test with its message. */
export async function call(request: APIRequestContext, who: SignedIn, name: string, data: unknown): Promise<unknown> {
  const answer = await request.post(`/v1/call/${name}`, {
    data: { data },
    headers: { Authorization: `Bearer ${who.token}` },
  });
  const body = (await answer.json()) as { result?: unknown; error?: { message: string } };
  expect(body.error, `${name}: ${body.error?.message}`).toBeUndefined();
  return body.result;
}

/** Calls an operation as `who` and returns the refusal's message (or undefined when it succeeded). */
export async function callError(
  request: APIRequestContext,
  who: SignedIn,
  name: string,
  data: unknown,
): Promise<string | undefined> {
  const answer = await request.post(`/v1/call/${name}`, {
    data: { data },
    headers: { Authorization: `Bearer ${who.token}` },
  });
  const body = (await answer.json()) as { error?: { message: string } };
  return body.error?.message;
}

/** Makes every page load of `page` start signed in as `who` (the session the window keeps). */
export async function signInPage(page: Page, who: SignedIn): Promise<void> {
  const stored = JSON.stringify({ session: who.answer.session, user: who.answer.user, issuedAt: Date.now() });
  await page.addInitScript((value) => {
    if (!sessionStorage.getItem('quillmere-e2e-signed-in')) {
      localStorage.setItem('quillmere_session', value);
      sessionStorage.setItem('quillmere-e2e-signed-in', '1');
    }
  }, stored);
}
