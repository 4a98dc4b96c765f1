import { useEffect } from 'react';

export const SETUP_FLAG_KEY = 'db_seeded_v14';
export const SETUP_DELAY_MS = 2000;

export interface SeedModule {
  seedDatabase: () => Promise<void>;
}
export type SeedLoader = () => Promise<SeedModule>;

// A dynamic import keeps the routine out of the entry chunk.
const loadSeedModule: SeedLoader = () => import('./seedDatabase');

async function seed(storage: Storage, load: SeedLoader): Promise<void> {
  try {
    const { seedDatabase } = await load();
    await seedDatabase();
    storage.setItem(SETUP_FLAG_KEY, 'true');
  } catch (error) {
    console.error('One-time setup failed:', error);
  }
}

/**
 * Runs the setup routine after a short delay unless the flag says it already ran.
 * The delay keeps it off the first paint. Resolves once the attempt is over.
 */
export function runOneTimeSetup(storage: Storage, load: SeedLoader = loadSeedModule): Promise<void> {
  if (storage.getItem(SETUP_FLAG_KEY)) return Promise.resolve();
  return new Promise((resolve) => {
    setTimeout(() => void seed(storage, load).then(resolve), SETUP_DELAY_MS);
  });
}

// Module-level so StrictMode's second effect run (and any remount) does not start it twice.
let started = false;

/** Starts the one-time setup once per page load; unmounting does not cancel it. */
export function useOneTimeSetup(): void {
  useEffect(() => {
    if (started) return;
    started = true;
    try {
      void runOneTimeSetup(window.localStorage);
    } catch (error) {
      // Storage can be unavailable (disabled or blocked); the interface works without the setup.
      console.error('One-time setup failed:', error);
    }
  }, []);
}
