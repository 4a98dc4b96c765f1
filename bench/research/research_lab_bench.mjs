#!/usr/bin/env node
// The research lab in headless Chromium against a real quillmere-server with the offline analyst.
//
//   node bench/research/research_lab_bench.mjs [build-dir] [--opens N] [--pdfs N] [--resources N]
//
// Starts <build-dir>/server/quillmere-server on a fresh data folder; an Idea Contributor publishes
// an idea with the offline analyst's full report and fills its library with N resources (1,000 by
// default, spread over every category). Three figures:
//  - opening the lab: the app is loaded and connected on the dashboard, then the address changes
//    to the lab; timed from that change to the frame after the report's total score is drawn
//    (`--opens` times, 10 by default);
//  - the PDF: from the click on "Download PDF" to the download (`--pdfs` times, 3 by default);
//  - the library: the longest frame and the frames over 50 ms while the tab opens with every
//    resource and the category filter is switched through every chip and back to "All".
// Prints a table and one JSON line.
import { join } from 'node:path';
import { startServerProcess } from '../../tests/e2e/serverProcess.mjs';
import { build, launchChromium, median, ms, option, run, callAs, signUpBenchPerson, appears } from '../browserBench.mjs';

const OPENS = option('--opens', 10);
const PDFS = option('--pdfs', 3);
const RESOURCES = option('--resources', 1000);

const CATEGORIES = ['Design', 'Development', 'Marketing', 'Research', 'Funding', 'Operations', 'Legal', 'Tech Stack', 'Component', 'Material', 'Tool', 'Supplier', 'Competitor', 'Inspiration', 'Research & Data'];


async function seed(origin) {
  const owner = await signUpBenchPerson(origin, 'Lab', 'ic');
  const base = {
    title: 'Research lab bench',
    overview:
      'Clinics lose hours every week to phone bookings. Patients wait on hold and reception staff juggle paper calendars. ' +
      'A shared online booking desk lets patients pick free slots, sends reminders and fills cancellations from a waiting list.',
    skillsRequired: ['Tech', 'Strategy & Research'],
    deliverables: 'A booking web app and a reminder service',
    resourcesNeeded: 'Two developers and a clinic willing to pilot',
    keyGoals: 'Pilot in one clinic within three months',
    deadline: '2027-06-30',
    commitmentRequired: 'Short-term',
  };
  const aiReport = await callAs(origin, owner, 'generateIdeaReport', { ideaData: base, isRegeneration: false });
  const idea = await callAs(origin, owner, 'publishIdea', { idea: { ...base, icUserId: owner.user.uid, joinability: 'open', progressStage: 'Initial Team Building', aiReport } });
  const batch = 25;
  for (let start = 0; start < RESOURCES; start += batch) {
    const calls = [];
    for (let i = start; i < Math.min(RESOURCES, start + batch); i += 1) {
      calls.push(
        callAs(origin, owner, 'addResource', {
          ideaId: idea.id,
          resource: {
            name: `Bench resource ${String(i).padStart(4, '0')}`,
            url: `https://resource-${i}.example/path`,
            description: `Resource number ${i}: a tool the clinic booking team could use, with a description of a typical length for a library entry.`,
            category: CATEGORIES[i % CATEGORIES.length],
            source: i % 3 === 0 ? 'ai' : 'user',
          },
        }),
      );
    }
    await Promise.all(calls);
  }
  return { owner, ideaId: idea.id };
}

/** In the page: starts recording the time between animation frames. */
function watchFrames() {
  window.__frames = [];
  let last = performance.now();
  const tick = (now) => {
    window.__frames.push(now - last);
    last = now;
    window.__frameLoop = requestAnimationFrame(tick);
  };
  window.__frameLoop = requestAnimationFrame(tick);
}

function stopFrames() {
  cancelAnimationFrame(window.__frameLoop);
  return window.__frames;
}

async function main() {
  const server = await startServerProcess(join(build, 'server/quillmere-server'), 'quillmere-bench-');
  const browser = await launchChromium();
  try {
    const { owner, ideaId } = await seed(server.origin);
    const context = await browser.newContext({ baseURL: server.origin, viewport: { width: 1280, height: 800 }, acceptDownloads: true });
    const session = JSON.stringify({ session: owner.session, user: owner.user, issuedAt: Date.now() });
    await context.addInitScript((value) => localStorage.setItem('quillmere_session', value), session);
    const page = await context.newPage();
    await page.goto('/#/');
    await page.getByRole('button', { name: 'City View' }).waitFor();

    const opens = [];
    for (let i = 0; i < OPENS + 1; i += 1) {
      await page.evaluate(() => {
        window.location.hash = '#/';
      });
      await page.getByRole('button', { name: 'City View' }).waitFor();
      const drawn = page.evaluate(appears, '[data-testid="ring-gauge"][data-label="Total Score"]');
      const startedAt = await page.evaluate((id) => {
        const at = performance.timeOrigin + performance.now();
        window.location.hash = `#/idea/${id}/research-lab`;
        return at;
      }, ideaId);
      const seenAt = await drawn;
      if (i > 0) opens.push(seenAt - startedAt); // the first opening loads the lab's code
    }
    await page.getByTestId('room-entrance-overlay').waitFor({ state: 'detached' });

    const pdfs = [];
    for (let i = 0; i < PDFS; i += 1) {
      const downloading = page.waitForEvent('download', { timeout: 60_000 });
      const started = Date.now();
      await page.getByRole('button', { name: 'Download PDF' }).click();
      const download = await downloading;
      pdfs.push(Date.now() - started);
      await download.delete();
      await page.getByRole('button', { name: 'Download PDF' }).waitFor();
      await page.waitForFunction(() => [...document.querySelectorAll('button')].some((b) => b.textContent === 'Download PDF' && !b.disabled));
    }

    await page.evaluate(watchFrames);
    await page.getByRole('tab', { name: 'Resource Library' }).click();
    await page.getByTestId('resource-card').nth(Math.min(RESOURCES, 1000) - 1).waitFor({ timeout: 60_000 });
    const group = page.getByRole('group', { name: 'Filter by category' });
    for (const chip of [...CATEGORIES, 'All']) {
      await group.getByRole('button', { name: chip, exact: true }).click();
      await page.waitForTimeout(150);
    }
    await page.waitForTimeout(500);
    const frames = await page.evaluate(stopFrames);
    const longest = Math.max(...frames);
    const over50 = frames.filter((gap) => gap > 50).length;

    console.log(`\nResearch lab (${RESOURCES} resources, offline analyst's full report)`);
    console.log(`  lab opened after connection → report drawn: median ${ms(median(opens))}   worst ${ms(Math.max(...opens))}   (${opens.length} openings)`);
    console.log(`  "Download PDF" → file: median ${ms(median(pdfs))}   worst ${ms(Math.max(...pdfs))}   (${pdfs.length} reports)`);
    console.log(`  library open + every filter chip: longest frame ${ms(longest)}, frames over 50 ms: ${over50} of ${frames.length}`);
    console.log(JSON.stringify({ resources: RESOURCES, openMs: opens.map((v) => Number(v.toFixed(1))), pdfMs: pdfs, longestFrameMs: Number(longest.toFixed(1)), framesOver50: over50 }));
  } finally {
    await browser.close();
    await server.stop();
  }
}

run(main);
