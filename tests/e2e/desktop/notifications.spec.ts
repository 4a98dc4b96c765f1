// System notifications from the desktop window: a mention arriving over the live connection is
// handed to the desktop's notification service (a stand-in on the journey's own session bus, which
// records what it is asked to show), also while the window is minimised, and clicking it brings
// the window back on the idea.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { call, signUpOverApi } from '../people';
import { signInWindow } from './desktopWindow';
import { expect, test } from './windowFixtures';

interface ShownNotification {
  id: number;
  app: string;
  summary: string;
  body: string;
  actions: string[];
}

/** Starts the stand-in notification service and waits until it owns its bus name. */
async function startNotificationService(log: string): Promise<ChildProcess> {
  const service = spawn(process.env.QUILLMERE_TEST_NOTIFIER ?? '', [log], { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise<void>((ready, failed) => {
    service.stdout?.on('data', (chunk: Buffer) => {
      if (chunk.toString().includes('ready')) ready();
    });
    service.on('exit', (code) => failed(new Error(`the notification service ended (${code})`)));
  });
  return service;
}

function shown(log: string): ShownNotification[] {
  const text = readFileSync(log, { encoding: 'utf8', flag: 'a+' });
  return text
    .split('\n')
    .filter((line) => line !== '')
    .map((line) => JSON.parse(line) as ShownNotification);
}

test.describe('system notifications', () => {
  test.skip(
    !process.env.DBUS_SESSION_BUS_ADDRESS || !process.env.QUILLMERE_TEST_NOTIFIER,
    'needs a session bus and the stand-in notification service (run under dbus-run-session)',
  );

  test('a mention shows on the desktop, also minimised, and its click raises the window on the idea', async ({ desktop, request }) => {
    const folder = mkdtempSync(join(tmpdir(), 'quillmere-notifier-'));
    const log = join(folder, 'shown.jsonl');
    const service = await startNotificationService(log);
    try {
      const owner = await signUpOverApi(request, 'Iris Owner', 'ic');
      const idea = { title: 'Lantern Library', overview: 'Lending lanterns.', skillsRequired: ['Tech'], joinability: 'open', progressStage: 'Initial Team Building' };
      const ideaId = ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;
      const member = await signUpOverApi(request, 'Mina Member', 'executor');
      await call(request, member, 'updateCurrentUser', { hasCompletedExecutorOnboarding: true });
      await call(request, member, 'joinIdea', { ideaId, userId: member.uid });

      await signInWindow(desktop, member, '/#/');
      // Notifications already there when the window opens are not announced again.
      expect(shown(log)).toEqual([]);
      await desktop.session.send('/window/minimize', 'POST', {}).catch(() => undefined);

      await call(request, owner, 'addNotification', {
        userId: member.uid,
        actorId: owner.uid,
        type: 'mention',
        message: 'Iris mentioned you',
        link: `/idea/${ideaId}`,
      });
      await desktop.until(async () => shown(log).length === 1, 'the desktop notification');
      const [notification] = shown(log);
      // Fixed texts only: the notification's own words never reach the desktop.
      expect(notification).toMatchObject({ app: 'Quillmere', summary: '💬 You Were Mentioned', body: 'Someone mentioned you' });
      expect(notification.actions).toContain('default');

      service.kill('SIGUSR1');
      await desktop.waitForUrl(new RegExp(`#/idea/${ideaId}$`));
      await desktop.waitFor({ text: 'Lantern Library' });
    } finally {
      service.kill('SIGTERM');
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
