/** The focus timer's chime: one shared audio output, created on first use. */

let shared: AudioContext | null = null;

function context(): AudioContext | null {
  if (shared !== null) return shared;
  const Constructor = window.AudioContext ?? (window as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
  if (Constructor === undefined) return null;
  shared = new Constructor();
  return shared;
}

/** Makes sure the output exists and runs, so a later chime may sound (call it from a click). */
export async function prepareChime(): Promise<void> {
  const output = context();
  if (output !== null && output.state === 'suspended') await output.resume();
}

/** A triangle tone of 880 Hz fading from 0.1 to 0.0001 over one second. */
export function playChime(): void {
  try {
    const output = context();
    if (output === null) throw new Error('Web Audio is not available');
    const oscillator = output.createOscillator();
    const gain = output.createGain();
    oscillator.type = 'triangle';
    oscillator.frequency.setValueAtTime(880, output.currentTime);
    gain.gain.setValueAtTime(0.1, output.currentTime);
    gain.gain.exponentialRampToValueAtTime(0.0001, output.currentTime + 1);
    oscillator.connect(gain);
    gain.connect(output.destination);
    oscillator.start();
    oscillator.stop(output.currentTime + 1);
  } catch (error) {
    console.error('Failed to play sound', error);
  }
}
