// The calm room: an ambient recording started in the room keeps playing while the user moves on,
// with the "Now playing" bar outside the room; and the focus timer chimes once at 00:00.
import type { Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { signInPage, signUpOverApi } from '../people';

const audioState = (page: Page) =>
  page.getByTestId('ambient-audio').evaluate((element) => {
    const audio = element as HTMLAudioElement;
    return { paused: audio.paused, time: audio.currentTime, src: audio.getAttribute('src') };
  });

test.describe('calm room', () => {
  test('a track started in the room plays on under the Now playing bar', async ({ page, request }) => {
    const who = await signUpOverApi(request, 'Cal Calm', 'ic');
    await signInPage(page, who);
    await page.goto('/#/');
    await page.getByRole('link', { name: 'Focus Chamber' }).click();
    await expect(page.getByRole('heading', { name: 'The Focus Chamber' })).toBeVisible();
    const slot = page.locator('#calm-room-audio-slot');
    await expect(slot.getByRole('heading', { name: 'Calm River Ambience' })).toBeVisible();

    await slot.getByRole('button', { name: 'Play' }).click();
    await expect(slot.getByRole('button', { name: 'Pause' })).toBeVisible();
    await expect.poll(async () => (await audioState(page)).time).toBeGreaterThan(0.2);

    // Moving to another view does not stop or restart the sound.
    await page.getByRole('link', { name: 'Quillmere' }).click();
    await expect(page.getByRole('heading', { name: 'The Focus Chamber' })).toHaveCount(0);
    const bar = page.getByRole('complementary', { name: 'Now playing' });
    await expect(bar).toBeVisible();
    await expect(bar.getByText('Calm River Ambience')).toBeVisible();
    const before = await audioState(page);
    expect(before.paused).toBe(false);
    await expect.poll(async () => (await audioState(page)).time).toBeGreaterThan(before.time + 0.3);

    // Next from the bar moves on and keeps playing; pausing keeps the bar (the position is past 0).
    await bar.getByRole('button', { name: 'Next' }).click();
    await expect(bar.getByText('Firewood Burning')).toBeVisible();
    await expect.poll(async () => (await audioState(page)).time).toBeGreaterThan(0.2);
    await bar.getByRole('button', { name: 'Pause' }).click();
    await expect(bar.getByRole('button', { name: 'Play' })).toBeVisible();
    expect((await audioState(page)).paused).toBe(true);
  });

  test('the focus timer reaching 00:00 chimes once', async ({ page, request, consoleErrors }) => {
    // Half an hour passes in an instant: requests in flight meanwhile count as timed out.
    consoleErrors.allow(/No answer from .* in time/);
    const who = await signUpOverApi(request, 'Tim Timer', 'ic');
    await signInPage(page, who);
    // Count the chime's tones as the page makes them.
    await page.addInitScript(() => {
      const counted = window as unknown as { chimes: number };
      counted.chimes = 0;
      const make = AudioContext.prototype.createOscillator;
      AudioContext.prototype.createOscillator = function (this: AudioContext) {
        counted.chimes += 1;
        return make.call(this);
      };
    });
    await page.clock.install();
    await page.goto('/#/calm-room');
    const timer = page.getByRole('timer');
    await expect(timer).toHaveText('30:00');
    await page.getByRole('button', { name: 'Start' }).click();
    await expect(page.getByRole('button', { name: 'Pause' })).toBeVisible();
    await page.clock.runFor(29 * 60 * 1000);
    await expect(timer).toHaveText('01:00');
    expect(await page.evaluate(() => (window as unknown as { chimes: number }).chimes)).toBe(0);
    await page.clock.runFor(65 * 1000);
    await expect(timer).toHaveText('00:00');
    await expect(page.getByRole('button', { name: 'Start' })).toBeVisible();
    expect(await page.evaluate(() => (window as unknown as { chimes: number }).chimes)).toBe(1);
  });
});
