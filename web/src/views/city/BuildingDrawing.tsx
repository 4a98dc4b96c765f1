/**
 * The nine building drawings, one per phase, on a 132 by 96 canvas. Every building stands on the
 * same diamond ground tile; the later phases share one tower and add their own details.
 */
import type { ReactNode } from 'react';
import type { Theme } from '../../core/theme/ThemeContext';
import type { BuildingPhase } from './cityProgress';
import { BUILDING_PALETTES, type BuildingPalette } from './cityPalette';

interface PersonProps {
  x: number;
  headY: number;
  headRadius: number;
  bodyY: number;
  bodyHeight: number;
  palette: BuildingPalette;
}

function Person({ x, headY, headRadius, bodyY, bodyHeight, palette }: PersonProps) {
  return (
    <g>
      <circle cx={x} cy={headY} r={headRadius} fill={palette.personHead} />
      <rect x={x - 2} y={bodyY} width={4} height={bodyHeight} rx={1.5} fill={palette.personBody} />
    </g>
  );
}

function Tower({ palette }: { palette: BuildingPalette }) {
  return (
    <g stroke="#1e40af" strokeWidth={2.5} strokeLinejoin="round">
      <polygon points="50,20 82,32 82,76 50,64" fill={palette.towerFront} />
      <polygon points="82,32 98,24 98,68 82,76" fill={palette.towerSide} />
      <polygon points="50,20 66,12 98,24 82,32" fill={palette.towerRoof} />
      <g stroke="none">
        {[34, 46, 58].map((y) => (
          <rect key={`l${y}`} x={58} y={y} width={6} height={8} rx={1.5} fill="#fef3c7" />
        ))}
        {[40, 52, 64].map((y) => (
          <rect key={`r${y}`} x={74} y={y} width={6} height={8} rx={1.5} fill="#fde68a" />
        ))}
      </g>
    </g>
  );
}

/** A drone drawn around its own origin; placed by offset and scale. */
function Drone({ x, y, scale }: { x: number; y: number; scale: number }) {
  return (
    <g transform={`translate(${x} ${y}) scale(${scale})`}>
      <ellipse cx={8} cy={16} rx={6} ry={1.6} fill="#0f172a" opacity={0.15} />
      <line x1={1} y1={2} x2={15} y2={10} stroke="#1d4ed8" strokeWidth={1.5} strokeLinecap="round" />
      <line x1={1} y1={10} x2={15} y2={2} stroke="#1d4ed8" strokeWidth={1.5} strokeLinecap="round" />
      <ellipse cx={8} cy={6} rx={4} ry={2.6} fill="#38bdf8" />
    </g>
  );
}

const DRAWINGS: Readonly<Record<BuildingPhase, (palette: BuildingPalette) => ReactNode>> = {
  idea: (palette) => (
    <>
      <rect x={64} y={53} width={4} height={13} rx={2} fill={palette.lampPost} />
      <circle cx={66} cy={49} r={7} fill="#fcd34d" opacity={0.78} />
    </>
  ),
  team: (palette) => (
    <>
      <circle cx={66} cy={41} r={18} fill="#fbbf24" opacity={0.16} />
      <rect x={63} y={49} width={6} height={13} rx={3} fill={palette.lampPost} />
      <circle cx={66} cy={41} r={10} fill="#fbbf24" opacity={0.95} />
      {[46, 66, 86].map((x) => {
        const outer = x !== 66;
        return (
          <Person
            key={x}
            x={x}
            headY={outer ? 68 : 66}
            headRadius={4}
            bodyY={outer ? 71 : 70}
            bodyHeight={8}
            palette={palette}
          />
        );
      })}
    </>
  ),
  research: (palette) => (
    <>
      {[44, 66, 88].map((x) => (
        <Person key={x} x={x} headY={52} headRadius={4} bodyY={56} bodyHeight={9} palette={palette} />
      ))}
      <rect x={50} y={58} width={32} height={8} rx={1.5} fill={palette.desk} />
      <rect x={55} y={53} width={22} height={9} rx={1} fill={palette.screen} stroke="#60a5fa" strokeWidth={1.5} />
      <polyline points="58,58 63,55 67,58 72,55" fill="none" stroke="#38bdf8" strokeWidth={1.5} />
    </>
  ),
  prototype: (palette) => (
    <>
      <rect x={48} y={61} width={38} height={7} rx={1} fill={palette.slab} />
      <path d="M50 61 V42 H84 V61" fill="none" stroke="#2563eb" strokeWidth={2.5} strokeDasharray="4 3" />
      {[58, 67, 76].map((x) => (
        <line key={x} x1={x} y1={61} x2={x} y2={46} stroke="#f59e0b" strokeWidth={2} />
      ))}
    </>
  ),
  mvp: (palette) => (
    <g stroke="#1d4ed8" strokeWidth={2.5} strokeLinejoin="round">
      <polygon points="50,28 82,40 82,70 50,58" fill={palette.mvpFront} />
      <polygon points="82,40 96,34 96,64 82,70" fill={palette.mvpSide} />
      <polygon points="50,28 64,22 96,34 82,40" fill={palette.mvpRoof} />
    </g>
  ),
  testing: (palette) => (
    <>
      <Tower palette={palette} />
      <circle cx={46} cy={25} r={2.4} fill="#fbbf24" />
      <circle cx={100} cy={30} r={2.4} fill="#fbbf24" />
      <circle cx={64} cy={18} r={2.1} fill="#f59e0b" />
      <circle cx={88} cy={18} r={1.8} fill="#fef08a" />
    </>
  ),
  launch: (palette) => (
    <>
      <Tower palette={palette} />
      <Drone x={26} y={22} scale={1} />
      <Drone x={91} y={16} scale={0.75} />
    </>
  ),
  users: (palette) => (
    <>
      <Tower palette={palette} />
      <path d="M48 67 C54 60 60 60 66 64" fill="none" stroke="#22c55e" strokeWidth={2} />
      {[46, 54, 88].map((x) => {
        const headY = x === 54 ? 72 : 70;
        return (
          <Person key={x} x={x} headY={headY} headRadius={3.6} bodyY={headY + 4} bodyHeight={7} palette={palette} />
        );
      })}
    </>
  ),
  monetization: (palette) => (
    <>
      <rect x={46} y={69} width={36} height={6} rx={1} fill="rgba(34,197,94,0.18)" />
      <Tower palette={palette} />
      <circle cx={110} cy={26} r={10} fill="#fbbf24" stroke="#d97706" strokeWidth={2} />
      <path
        d="M113.5 21.8 C112 20 106.5 20.2 106.5 23.2 C106.5 26.5 113.5 25.2 113.5 28.8 C113.5 31.8 108 31.9 106.3 30.2 M110 18.5 V33.5"
        fill="none"
        stroke="#7c2d12"
        strokeWidth={1.6}
        strokeLinecap="round"
      />
    </>
  ),
};

export interface BuildingDrawingProps {
  phase: BuildingPhase;
  theme: Theme;
}

export function BuildingDrawing({ phase, theme }: BuildingDrawingProps) {
  const palette = BUILDING_PALETTES[theme];
  return (
    <svg viewBox="0 0 132 96" className="h-full w-full" aria-hidden="true" data-phase={phase}>
      <polygon data-part="tile" points="66,60 104,74 66,88 28,74" fill={palette.tile} />
      {DRAWINGS[phase](palette)}
    </svg>
  );
}
