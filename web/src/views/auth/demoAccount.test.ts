import { describe, expect, it } from 'vitest';
import { demoAccountFrom } from './demoAccount';

describe('demoAccountFrom', () => {
  const full = { VITE_DEMO_EMAIL: ' demo@example.org ', VITE_DEMO_DISPLAY_NAME: 'Dana Demo', VITE_DEMO_PASSWORD: 'demo-pass' };

  it('reads the three settings', () => {
    expect(demoAccountFrom(full)).toEqual({ email: 'demo@example.org', displayName: 'Dana Demo', password: 'demo-pass' });
  });

  it.each(['VITE_DEMO_EMAIL', 'VITE_DEMO_DISPLAY_NAME', 'VITE_DEMO_PASSWORD'])('is off without %s', (name) => {
    expect(demoAccountFrom({ ...full, [name]: '' })).toBeNull();
    expect(demoAccountFrom({ ...full, [name]: undefined })).toBeNull();
  });
});
