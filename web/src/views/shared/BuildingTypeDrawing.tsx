/** A small front view of each building style on a 64 by 48 canvas, for the style picker. */
import type { ReactNode } from 'react';
import { BuildingType } from '../../core/vocabulary';

const GROUND = <rect x={2} y={44} width={60} height={3} rx={1.5} className="fill-gray-300 dark:fill-gray-600" />;

function windows(xs: number[], ys: number[], fill: string): ReactNode {
  return xs.flatMap((x) => ys.map((y) => <rect key={`${x}-${y}`} x={x} y={y} width={4} height={4} rx={0.5} fill={fill} />));
}

const DRAWINGS: Readonly<Record<BuildingType, ReactNode>> = {
  [BuildingType.Tech]: (
    <>
      <rect x={20} y={6} width={24} height={38} rx={2} fill="#1e3a8a" />
      <rect x={20} y={6} width={24} height={3} fill="#22d3ee" />
      <rect x={20} y={24} width={24} height={1.5} fill="#e879f9" />
      {windows([24, 30, 36], [12, 18, 28, 34], '#7dd3fc')}
    </>
  ),
  [BuildingType.Research]: (
    <>
      <rect x={14} y={30} width={36} height={14} fill="#cbd5e1" />
      <path d="M14 30 A18 18 0 0 1 50 30 Z" fill="#e2e8f0" stroke="#64748b" strokeWidth={1} />
      <rect x={34} y={15} width={10} height={4} rx={1} transform="rotate(-30 34 17)" fill="#475569" />
      <rect x={29} y={35} width={6} height={9} rx={1} fill="#475569" />
    </>
  ),
  [BuildingType.Creative]: (
    <>
      <path d="M14 44 C12 28 20 12 32 10 C44 12 52 28 50 44 Z" fill="#f472b6" />
      <path d="M22 44 C22 32 27 22 32 20 C37 22 42 32 42 44 Z" fill="#fde047" />
      <circle cx={32} cy={30} r={4} fill="#8b5cf6" />
    </>
  ),
  [BuildingType.Healthcare]: (
    <>
      <rect x={12} y={16} width={40} height={28} rx={1} fill="#f8fafc" stroke="#94a3b8" strokeWidth={1} />
      <rect x={29} y={20} width={6} height={16} fill="#ef4444" />
      <rect x={24} y={25} width={16} height={6} fill="#ef4444" />
      <rect x={28} y={38} width={8} height={6} fill="#5eead4" />
    </>
  ),
  [BuildingType.Business]: (
    <>
      <rect x={24} y={2} width={16} height={42} fill="#334155" />
      <rect x={14} y={20} width={10} height={24} fill="#475569" />
      <rect x={40} y={14} width={10} height={30} fill="#475569" />
      {windows([27, 33], [6, 12, 18, 24, 30, 36], '#fbbf24')}
    </>
  ),
  [BuildingType.Legal]: (
    <>
      <polygon points="10,18 32,6 54,18" fill="#d6d3d1" stroke="#78716c" strokeWidth={1} />
      <rect x={12} y={18} width={40} height={3} fill="#a8a29e" />
      {[15, 24, 33, 42].map((x) => (
        <rect key={x} x={x} y={21} width={5} height={19} fill="#e7e5e4" stroke="#a8a29e" strokeWidth={0.5} />
      ))}
      <rect x={10} y={40} width={44} height={4} fill="#a8a29e" />
    </>
  ),
  [BuildingType.Default]: (
    <>
      <rect x={16} y={14} width={32} height={30} rx={1} fill="#60a5fa" />
      <rect x={16} y={10} width={32} height={4} fill="#2563eb" />
      {windows([20, 30, 40], [18, 26], '#e0f2fe')}
      <rect x={28} y={35} width={8} height={9} fill="#1e40af" />
    </>
  ),
};

export function BuildingTypeDrawing({ type }: { type: BuildingType }) {
  return (
    <svg viewBox="0 0 64 48" className="h-12 w-16" aria-hidden="true" data-building-type={type}>
      {GROUND}
      {DRAWINGS[type]}
    </svg>
  );
}
