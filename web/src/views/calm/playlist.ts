/** The ambient recordings, in playing order. They are synthesized by this project's ambient generator (tools/ambient). */
export interface Track {
  title: string;
  file: string;
  credit: string;
}

const CREDIT = 'Synthesized by the Quillmere ambient generator';

export const PLAYLIST: readonly Track[] = [
  { title: 'Calm River Ambience', file: '/audio/calm-river-ambience-loop-125071.mp3', credit: `${CREDIT} (river)` },
  { title: 'Firewood Burning', file: '/audio/firewood-burning-sound-179862.mp3', credit: `${CREDIT} (fire)` },
  { title: 'Melting Ice Cave', file: '/audio/a-melting-ice-cave-196333.mp3', credit: `${CREDIT} (ice-cave drips)` },
  { title: 'Rainy Lake ASMR', file: '/audio/7rainey-lake-white-noise-asmr-232591.mp3', credit: `${CREDIT} (rain on a lake)` },
  { title: 'Calm Rain', file: '/audio/calm-rain-ambience-421001.mp3', credit: `${CREDIT} (rain)` },
  { title: 'Space Ambience', file: '/audio/atmo-sound-by-orvandel-dimension-x-240618.mp3', credit: `${CREDIT} (space drone)` },
];
