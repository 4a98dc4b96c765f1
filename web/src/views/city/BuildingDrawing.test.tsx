import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { BuildingDrawing } from './BuildingDrawing';
import type { BuildingPhase } from './cityProgress';

const fills = (container: HTMLElement) =>
  Array.from(container.querySelectorAll('[fill]')).map((element) => element.getAttribute('fill'));

describe('BuildingDrawing', () => {
  it.each([
    ['light', 'rgba(125,211,252,0.68)', '#bfdbfe', '#93c5fd', '#60a5fa'],
    ['dark', 'rgba(34,211,238,0.18)', '#60a5fa', '#3b82f6', '#2563eb'],
  ] as const)('picks the %s theme colours for the tile and the tower', (theme, tile, front, side, roof) => {
    const { container } = render(<BuildingDrawing phase="testing" theme={theme} />);
    expect(container.querySelector('[data-part="tile"]')?.getAttribute('fill')).toBe(tile);
    const faces = Array.from(container.querySelectorAll('polygon')).slice(1);
    expect(faces.map((face) => face.getAttribute('fill'))).toEqual([front, side, roof]);
  });

  it.each([
    ['light', '#64748b', '#7c8da3', '#eff6ff'],
    ['dark', '#94a3b8', '#475569', '#dbeafe'],
  ] as const)('picks the %s theme colours of lamp post, desk and screen', (theme, post, desk, screen) => {
    expect(fills(render(<BuildingDrawing phase="idea" theme={theme} />).container)).toContain(post);
    const research = fills(render(<BuildingDrawing phase="research" theme={theme} />).container);
    expect(research).toContain(desk);
    expect(research).toContain(screen);
  });

  // A detail only the phase's own drawing has.
  it.each([
    ['idea', '#fcd34d'],
    ['team', '#fbbf24'],
    ['research', '#eff6ff'],
    ['prototype', '#94a3b8'],
    ['mvp', '#7dd3fc'],
    ['testing', '#fef08a'],
    ['launch', '#38bdf8'],
    ['users', '#bfdbfe'],
    ['monetization', 'rgba(34,197,94,0.18)'],
  ] as [BuildingPhase, string][])('draws the %s phase', (phase, fill) => {
    const { container } = render(<BuildingDrawing phase={phase} theme="light" />);
    expect(container.querySelector('svg')?.getAttribute('viewBox')).toBe('0 0 132 96');
    expect(fills(container)).toContain(fill);
  });

  it('gives the tower six lit windows', () => {
    const { container } = render(<BuildingDrawing phase="users" theme="light" />);
    const windows = Array.from(container.querySelectorAll('rect')).filter((rect) =>
      ['#fef3c7', '#fde68a'].includes(rect.getAttribute('fill') ?? ''),
    );
    expect(windows).toHaveLength(6);
  });
});
