/** The player's small drawn icons. */
const BOX = { width: 20, height: 20, viewBox: '0 0 24 24', fill: 'currentColor', 'aria-hidden': true } as const;

export const PlayIcon = () => (
  <svg {...BOX}>
    <path d="M8 5v14l11-7z" />
  </svg>
);
export const PauseIcon = () => (
  <svg {...BOX}>
    <path d="M6 5h4v14H6zM14 5h4v14h-4z" />
  </svg>
);
export const PreviousIcon = () => (
  <svg {...BOX}>
    <path d="M6 6h2v12H6zM9.5 12 18 18V6z" />
  </svg>
);
export const NextIcon = () => (
  <svg {...BOX}>
    <path d="M16 6h2v12h-2zM6 18l8.5-6L6 6z" />
  </svg>
);
export const SpeakerIcon = () => (
  <svg {...BOX}>
    <path d="M3 9v6h4l5 5V4L7 9H3zm13.5 3A4.5 4.5 0 0 0 14 8v8a4.5 4.5 0 0 0 2.5-4z" />
  </svg>
);
