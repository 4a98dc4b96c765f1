// Journeys in the desktop window itself (WebKitGTK, driven through
// WebKitWebDriver): the window's own built-in server serves the interface,
// answers its calls and feeds its live connection; pop-ups and downloads
// are the window's own.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { call, signUpOverApi, uniqueEmail } from '../people';
import { signInWindow, type DesktopWindow } from './desktopWindow';
import { expect, test } from './windowFixtures';

// A room's guide greets the first visit over the room; it is sent away once
// the entrance animation is over and the card has risen into place (the
// driver clicks where it finds it). The cross at the card's top is pressed:
// it is in view at once, where a long guide's "Got it" may need scrolling
// first in the window's 800x600.
async function dismissGuide(desktop: DesktopWindow): Promise<void> {
  await desktop.waitGone({ testId: 'room-entrance-overlay' });
  await desktop.waitFor({ text: 'First Time Here' });
  await new Promise((done) => setTimeout(done, 500));
  await desktop.click({ button: 'Dismiss guide', exact: true });
  await desktop.waitGone({ text: 'First Time Here' });
}

test.describe('the desktop window', () => {
  test('sign up, choose a role, keep the session across a reload', async ({ desktop }) => {
    await desktop.goto('/#/signup');
    await desktop.fill({ placeholder: 'Your Name' }, 'Ada Window');
    await desktop.fill({ placeholder: 'Email address' }, uniqueEmail('ada'));
    await desktop.fill({ placeholder: 'Password (min. 6 characters)' }, 'secret-pass');
    await desktop.fill({ placeholder: 'Confirm Password' }, 'secret-pass');
    await desktop.click({ button: 'Sign Up', exact: true });
    await desktop.waitForUrl(/#\/$/);
    // Signed in once the header offers the signed-in controls.
    await desktop.waitFor({ button: 'Notifications' });

    // A new account has no role yet, so a guarded page sends it to the role choice.
    await desktop.goto('/#/profile');
    await desktop.waitForUrl(/#\/select-role$/);
    await desktop.click({ button: 'Join as an Idea Contributor' });
    await desktop.waitForUrl(/#\/$/);

    await desktop.goto('/#/profile');
    await desktop.until(async () => (await desktop.valueOf({ label: 'Display Name' })) === 'Ada Window', 'the profile');
    await desktop.reload();
    await desktop.until(async () => (await desktop.valueOf({ label: 'Display Name' })) === 'Ada Window', 'the profile after a reload');
  });

  test('a guest signs in and is never asked for a role', async ({ desktop }) => {
    await desktop.goto('/#/login');
    await desktop.click({ button: 'Continue as Guest' });
    await desktop.waitForUrl(/#\/$/);
    await desktop.waitFor({ button: 'Notifications' });
    await desktop.goto('/#/profile');
    await desktop.until(async () => (await desktop.valueOf({ label: 'Display Name' })).startsWith('Guest-'), 'the guest profile');
    expect(await desktop.url()).not.toMatch(/select-role/);
  });

  test('the quick start places an idea and the dashboard shows it', async ({ desktop, request }) => {
    const ada = await signUpOverApi(request, 'Ada Quick', 'ic');
    await signInWindow(desktop, ada, '/#/create-idea');
    const text = 'A window-made tutor that adapts to each student and tracks what they have mastered';
    await desktop.fill({ label: 'What are you thinking of building?' }, text);
    await desktop.click({ button: 'Place this idea in the city' });
    await desktop.click({ text: 'Solo for now' });
    await desktop.select({ label: 'Primary domain' }, 'Education & Learning');
    await desktop.click({ button: 'Create idea', exact: true });
    await desktop.waitForUrl(/#\/idea\/[^?]+\?welcome=true$/);

    await desktop.goto('/#/');
    await desktop.click({ button: 'My Ideas' });
    await desktop.waitFor({ text: text.slice(0, 40) });
  });

  test("another person's change reaches the window live", async ({ desktop, request }) => {
    const grace = await signUpOverApi(request, 'Grace Invitee', 'ic');
    await signInWindow(desktop, grace, '/#/');
    await desktop.waitGone({ testId: 'unread-badge' });

    const owner = await signUpOverApi(request, 'Olive Owner');
    const published = (await call(request, owner, 'publishIdea', {
      idea: { title: 'Solar Kiosk', overview: 'Kiosks that charge phones from the sun.', skillsRequired: ['Energy & Sustainability'] },
      idempotencyKey: `desktop-${Date.now()}`,
    })) as { id: string };
    await call(request, owner, 'inviteToIdea', { ideaId: published.id, inviteeId: grace.uid, inviterId: owner.uid, message: 'Come build' });

    const badge = await desktop.waitFor({ testId: 'unread-badge' });
    expect(await desktop.evaluate<string>('return arguments[0].textContent', [badge])).toBe('1');
    await desktop.click({ button: 'Notifications' });
    await desktop.waitFor({ text: 'Olive Owner invited you to join "Solar Kiosk"' });
  });

  test('in the workshop a member takes a task and sees the owner move it live', async ({ desktop, request }) => {
    const owner = await signUpOverApi(request, 'Wren Workshop', 'ic');
    const idea = { title: 'Window Workshop', overview: 'A workshop opened in the desktop window.', skillsRequired: ['Tech'], joinability: 'open', progressStage: 'Initial Team Building' };
    const ideaId = ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;
    const task = { ideaId, description: 'Sketch the kiosk stand', status: 'todo', priority: 'Medium', assigneeIds: [] };
    const taskId = ((await call(request, owner, 'createTask', { task })) as { id: string }).id;
    const member = await signUpOverApi(request, 'Milo Member', 'executor');
    await call(request, member, 'updateCurrentUser', { hasCompletedExecutorOnboarding: true });
    await call(request, member, 'joinIdea', { ideaId, userId: member.uid });

    await signInWindow(desktop, member, `/#/idea/${ideaId}/workshop`);
    await desktop.waitFor({ text: 'One place to decide the next move' });
    await dismissGuide(desktop);
    await desktop.click({ button: 'Sketch the kiosk stand' });
    await desktop.click({ button: 'Take Task', exact: true });
    await desktop.waitFor({ text: 'Task assigned to you!' });

    const inColumn = (status: string) =>
      desktop.evaluate<boolean>(
        `return [...document.querySelectorAll('[data-testid="column-${status}"] [data-testid="task-card"]')].some((card) => card.textContent.includes('Sketch the kiosk stand'))`,
      );
    await call(request, owner, 'updateTaskStatus', { taskId, status: 'doing' });
    await desktop.until(() => inColumn('doing'), 'the card in Doing');
    expect(await inColumn('todo')).toBe(false);
  });

  test('the Idea Contributor answers a key question, saves and proposes the plan, and reads the timeline', async ({ desktop, request }) => {
    const owner = await signUpOverApi(request, 'Vale Vision', 'ic');
    const roadmap = [{ action: 'Map the kiosk sites', tools: 'Walks', deliverable: 'A site list', duration: '2 weeks' }];
    const idea = { title: 'Window Studio', overview: 'A plan shaped in the desktop window.', skillsRequired: ['Tech'], joinability: 'open', progressStage: 'Initial Team Building', aiReport: { summary: 's', executionRoadmap: roadmap } };
    const ideaId = ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;
    const risk = 'What is the biggest risk or obstacle you foresee, and what is one small step you can take to de-risk it?';

    await signInWindow(desktop, owner, `/#/idea/${ideaId}/vision-studio`);
    await desktop.waitFor({ text: 'This is your creative sanctuary.' });
    await dismissGuide(desktop);
    await desktop.click({ button: risk });
    await desktop.fill({ label: risk }, 'Landlords may say no.');
    await desktop.click({ button: 'Save Draft', exact: true });
    await desktop.waitFor({ text: 'Draft saved!' });
    await desktop.waitFor({ button: 'Propose to Team for Voting', exact: true });
    await new Promise((done) => setTimeout(done, 400)); // presses are ignored for 300 ms after a save
    await desktop.click({ button: 'Propose to Team for Voting', exact: true });
    await desktop.waitFor({ text: 'Plan proposed to the team for voting!' });

    await desktop.goto(`/#/idea/${ideaId}/workshop?tab=timeline`);
    await desktop.waitFor({ text: 'New Execution Plan Proposed' });
    await desktop.waitFor({ text: 'Week 2' });
  });

  test('a track started in the calm room plays on under the Now playing bar', async ({ desktop, request }) => {
    const who = await signUpOverApi(request, 'Wes Window', 'ic');
    await signInWindow(desktop, who, '/#/calm-room');
    await desktop.waitFor({ text: 'The Focus Chamber' });
    await desktop.click({ button: 'Play', exact: true });
    const position = () => desktop.evaluate<number>("return document.querySelector('[data-testid=\"ambient-audio\"]').currentTime");
    await desktop.until(async () => (await position()) > 0.2, 'the recording to play');
    // Another view of the same page: the frame's player is kept.
    await desktop.evaluate<boolean>("window.location.hash = '#/'; return true");
    await desktop.waitFor({ text: 'Now playing' });
    const before = await position();
    await desktop.until(async () => (await position()) > before + 0.3, 'the recording to play on');
  });

  test('a pop-up the page opens posts back to its opener and closes', async ({ desktop }) => {
    // The Google sign-in window works this way: the server's callback page
    // tells the opener, then closes itself. A small page of the server stands
    // in for the callback page.
    await desktop.evaluate(`
      window.popupMessages = [];
      window.addEventListener('message', (event) => window.popupMessages.push(event.data));
      window.signInPopup = window.open('/robots.txt', 'quillmere-google-sign-in', 'popup,width=500,height=650');
      return window.signInPopup !== null;
    `);
    const main = await desktop.session.windowHandle();
    let handles: string[] = [];
    await desktop.until(async () => (handles = await desktop.session.windowHandles()).length === 2, 'the pop-up window');
    const popup = handles.find((handle) => handle !== main) ?? '';
    await desktop.session.switchToWindow(popup);
    await desktop.until(async () => (await desktop.url()) === `${desktop.origin}/robots.txt`, 'the pop-up to load');
    await desktop.evaluate("window.opener.postMessage({ type: 'signed-in' }, location.origin); window.close();");
    await desktop.session.switchToWindow(main);
    await desktop.until(async () => (await desktop.session.windowHandles()).length === 1, 'the pop-up to close');
    expect(await desktop.evaluate('return [window.signInPopup.closed, window.popupMessages]')).toEqual([true, [{ type: 'signed-in' }]]);
  });

  test("the research lab's PDF report is saved in the download folder as a three-page PDF", async ({ desktop, request }) => {
    // Laying out and capturing three pages takes seconds on a busy machine.
    test.setTimeout(120_000);
    const owner = await signUpOverApi(request, 'Petra Report', 'ic');
    const base = { title: 'Window Report Desk', overview: 'Clinics lose hours to phone bookings; an online desk fills free slots.', skillsRequired: ['Tech'] };
    const aiReport = await call(request, owner, 'generateIdeaReport', { ideaData: base, isRegeneration: false });
    const idea = { ...base, icUserId: owner.uid, joinability: 'open', progressStage: 'Initial Team Building', aiReport };
    const ideaId = ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;

    await signInWindow(desktop, owner, `/#/idea/${ideaId}/research-lab`);
    await desktop.waitFor({ button: 'Download PDF', exact: true });
    await dismissGuide(desktop);
    await desktop.click({ button: 'Download PDF', exact: true });

    // Written under a temporary name, then renamed; wait until the saved file's size holds still.
    const saved = () => readdirSync(desktop.downloadDir).filter((name) => !name.endsWith('.wkdownload'));
    const size = () => {
      try {
        return saved().length === 1 ? statSync(join(desktop.downloadDir, saved()[0])).size : 0;
      } catch {
        return 0;
      }
    };
    let last = -1;
    await desktop.until(
      async () => {
        const now = size();
        const settled = now > 0 && now === last;
        last = now;
        return settled;
      },
      'the PDF in the download folder',
      60_000,
    );
    expect(saved()).toEqual(['Quillmere_Report_Window_Report_Desk.pdf']);
    const file = join(desktop.downloadDir, saved()[0]);
    expect(readFileSync(file).subarray(0, 5).toString()).toBe('%PDF-');
    expect(execFileSync('pdfinfo', [file]).toString()).toMatch(/Pages:\s+3\b/);
    const text = execFileSync('pdftotext', [file, '-']).toString();
    for (const words of ['IC REPORT', 'IDEA ANALYSIS', 'IDEA RATING REPORT', 'Window Report Desk']) expect(text).toContain(words);
  });

  test('in the team chat a member answers a teammate live with a reply', async ({ desktop, request }) => {
    const owner = await signUpOverApi(request, 'Tess Thread', 'ic');
    const idea = { title: 'Window Chat Line', overview: 'A team that talks in the desktop window.', skillsRequired: ['Tech'], joinability: 'open', progressStage: 'Initial Team Building' };
    const ideaId = ((await call(request, owner, 'publishIdea', { idea })) as { id: string }).id;
    const member = await signUpOverApi(request, 'Rudi Reply', 'executor');
    await call(request, member, 'updateCurrentUser', { hasCompletedExecutorOnboarding: true });
    await call(request, member, 'joinIdea', { ideaId, userId: member.uid });

    await signInWindow(desktop, member, `/#/idea/${ideaId}/workshop`);
    await desktop.waitFor({ text: 'One place to decide the next move' });
    await dismissGuide(desktop);
    await desktop.click({ css: '[role="tab"][id="workspace-tab-discussion"]' });
    await desktop.waitFor({ text: 'The city is quiet. Start the first useful thread.' });

    // The owner's message arrives live in the open chat.
    const asked = (await call(request, owner, 'sendTeamMessage', { ideaId, userId: owner.uid, text: 'Can you call the clinic on Friday?' })) as { id: string };
    await desktop.waitFor({ text: 'Can you call the clinic on Friday?' });

    await desktop.click({ button: 'Reply to this message' });
    await desktop.fill({ placeholder: 'Replying to Tess Thread...' }, 'Yes, I will call them at nine');
    await desktop.click({ button: 'Send', exact: true });
    await desktop.waitFor({ text: 'Yes, I will call them at nine' });
    await desktop.waitFor({ text: 'Replying to Tess Thread' });

    // The reply reached the owner's side of the thread, quoting the question.
    const answer = await request.post('/v1/query', {
      data: { data: { collection: `ideas/${ideaId}/messages`, orderBy: [['timestamp', 'asc']] } },
      headers: { Authorization: `Bearer ${owner.token}` },
    });
    const messages = ((await answer.json()) as { result: { docs: { data: Record<string, unknown> }[] } }).result.docs.map((doc) => doc.data);
    expect(messages.at(-1)).toMatchObject({
      userId: member.uid,
      text: 'Yes, I will call them at nine',
      replyToMessageId: asked.id,
      replyToMessageText: 'Can you call the clinic on Friday?',
      replyToMessageSenderId: owner.uid,
    });
  });

  test('a file the page saves lands in the download folder under a safe name', async ({ desktop }) => {
    // The way a generated file (a report, an export) is saved: a blob behind a
    // link with a download name, clicked by the user.
    await desktop.evaluate(`
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob(['title,stage\\nSolar Kiosk,idea\\n'], { type: 'text/csv' }));
      link.download = '../ideas export.csv';
      link.textContent = 'Download the ideas';
      link.style.cssText = 'position:fixed;top:8px;left:8px;z-index:99999;background:white';
      document.body.append(link);
    `);
    await desktop.click({ button: 'Download the ideas' });
    let saved: string[] = [];
    await desktop.until(async () => {
      try {
        saved = readdirSync(desktop.downloadDir).filter((name) => !name.endsWith('.wkdownload'));
      } catch {
        saved = [];
      }
      return saved.length === 1;
    }, 'the download');
    expect(saved[0]).toMatch(/ideas export\.csv$/);
    await desktop.until(async () => readFileSync(join(desktop.downloadDir, saved[0]), 'utf8').length > 0, 'the file to be written');
    expect(readFileSync(join(desktop.downloadDir, saved[0]), 'utf8')).toBe('title,stage\nSolar Kiosk,idea\n');
  });
});
