import { expect, test } from '../fixtures';

test.describe('the interface served by quillmere-server', () => {
  test('loads in the browser and mounts the root', async ({ page, server }) => {
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    const outside: string[] = [];
    page.on('request', (request) => {
      const url = request.url();
      // Object URLs (pictures read from the file store) are the page's own, not requests.
      const own = url.startsWith(server.origin + '/') || url.startsWith(`blob:${server.origin}/`) || url.startsWith('data:');
      if (!own) outside.push(url);
    });

    await page.goto('/');
    await expect(page.getByTestId('app-ready')).toBeVisible();
    await expect(page).toHaveTitle('Quillmere - Do What You Love');
    await expect(page.getByRole('heading', { name: 'City Dashboard' })).toBeVisible();

    // Poppins comes from the embedded assets, nothing from other hosts.
    const loadedFaces = await page.evaluate(async () => {
      await document.fonts.ready;
      return [...document.fonts].filter((face) => face.family === 'Poppins' && face.status === 'loaded').length;
    });
    expect(loadedFaces).toBeGreaterThan(0);
    expect(outside).toEqual([]);
    expect(errors).toEqual([]);
  });

  test('registers the background worker with its shell cache', async ({ page }) => {
    const logs: string[] = [];
    page.on('console', (message) => logs.push(message.text()));
    await page.goto('/');
    await expect.poll(() => logs.some((line) => line.startsWith('Service Worker registered successfully:'))).toBe(true);
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const cache = await caches.open('quillmere-v2');
      return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
    });
    expect(cached).toEqual([
      '/',
      '/icons/android-launchericon-192-192.png',
      '/icons/android-launchericon-512-512.png',
      '/index.html',
      '/manifest.json',
    ]);
  });

  test('any other path gets the entry document, odd paths a clean answer', async ({ request }) => {
    for (const path of ['/idea/123', '/no/such/file.js', '/%2e%2e/%2e%2e/etc/passwd']) {
      const response = await request.get(path);
      expect(response.status(), path).toBe(200);
      expect(await response.text(), path).toContain('<div id="root"></div>');
    }
    expect((await request.get('/bad%zz')).status()).toBe(400);
    expect((await request.get('/' + 'a'.repeat(5000))).status()).toBe(414);
    const manifest = await request.get('/manifest.json');
    expect(manifest.headers()['content-type']).toContain('application/json');
    expect((await manifest.json()).id).toBe('com.quillmere.app');
  });
});
