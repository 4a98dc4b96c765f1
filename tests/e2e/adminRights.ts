// Administrator rights the way an operator grants them: the server's admin command on its data.
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
import type { APIRequestContext } from '@playwright/test';
import { expect, type RunningServer } from './fixtures';
import { callError, type SignedIn } from './people';

const serverBinary = process.env.QUILLMERE_SERVER ?? resolve(import.meta.dirname, '../../build/server/quillmere-server');

/** Makes `who` an administrator the way an operator does: the server's admin command on its data. */
export async function grantAdmin(server: RunningServer, request: APIRequestContext, who: SignedIn) {
  execFileSync(serverBinary, ['--data-dir', server.dataDir, 'admin', 'grant', who.email]);
  // Sessions are remembered for a few seconds; wait until the server sees the new right.
  await expect
    .poll(async () => callError(request, who, 'getComprehensiveAnalytics', {}), { timeout: 15_000 })
    .toBeUndefined();
}

