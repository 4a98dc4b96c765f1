/** The colours of the city that differ between the light and the dark theme. */
import type { Theme } from '../../core/theme/ThemeContext';

export interface BuildingPalette {
  tile: string;
  lampPost: string;
  personHead: string;
  personBody: string;
  desk: string;
  screen: string;
  slab: string;
  mvpFront: string;
  mvpSide: string;
  mvpRoof: string;
  towerFront: string;
  towerSide: string;
  towerRoof: string;
}

export const BUILDING_PALETTES: Readonly<Record<Theme, BuildingPalette>> = {
  light: {
    tile: 'rgba(125,211,252,0.68)',
    lampPost: '#64748b',
    personHead: '#64748b',
    personBody: '#475569',
    desk: '#7c8da3',
    screen: '#eff6ff',
    slab: '#94a3b8',
    mvpFront: '#7dd3fc',
    mvpSide: '#38bdf8',
    mvpRoof: '#60a5fa',
    towerFront: '#bfdbfe',
    towerSide: '#93c5fd',
    towerRoof: '#60a5fa',
  },
  dark: {
    tile: 'rgba(34,211,238,0.18)',
    lampPost: '#94a3b8',
    personHead: '#475569',
    personBody: '#334155',
    desk: '#475569',
    screen: '#dbeafe',
    slab: '#64748b',
    mvpFront: '#60a5fa',
    mvpSide: '#3b82f6',
    mvpRoof: '#2563eb',
    towerFront: '#60a5fa',
    towerSide: '#3b82f6',
    towerRoof: '#2563eb',
  },
};

/** The city canvas: a radial gradient from the top. */
export const CANVAS_GRADIENTS: Readonly<Record<Theme, { from: string; to: string }>> = {
  light: { from: '#f7fbff', to: '#ddf1ff' },
  dark: { from: '#132033', to: '#08111f' },
};

export function canvasBackground(theme: Theme): string {
  const { from, to } = CANVAS_GRADIENTS[theme];
  return `radial-gradient(circle at top, ${from}, ${to})`;
}

/** The room entrance overlay: a horizontal gradient, the same colour at both edges. */
export const ENTRANCE_GRADIENTS: Readonly<Record<Theme, { edge: string; middle: string }>> = {
  light: { edge: 'rgba(239, 246, 255, 0.97)', middle: 'rgba(255, 255, 255, 0.96)' },
  dark: { edge: 'rgba(2, 6, 23, 0.96)', middle: 'rgba(15, 23, 42, 0.94)' },
};

export function entranceBackground(theme: Theme): string {
  const { edge, middle } = ENTRANCE_GRADIENTS[theme];
  return `linear-gradient(90deg, ${edge}, ${middle}, ${edge})`;
}
