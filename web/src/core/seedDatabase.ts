/**
 * One-time setup routine, loaded as its own chunk and run once per machine.
 * It writes nothing yet; a future version that seeds data will run under a new flag key.
 */
export async function seedDatabase(): Promise<void> {}
