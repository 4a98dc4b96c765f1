import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { getXpForLevel } from '../../core/utils/levels';
import { XPBar } from './XPBar';

describe('getXpForLevel', () => {
  it('matches the level table', () => {
    expect([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10].map(getXpForLevel)).toEqual([0, 0, 100, 250, 450, 700, 1000, 1350, 1750, 2200, 2700]);
  });
});

describe('XPBar', () => {
  it.each([
    ['progress within level 2', 115, 2, 'Level 2', '15 / 150 XP', '10%', '115 Total XP'],
    ['missing values count as 0 XP at level 1', undefined, undefined, 'Level 1', '0 / 100 XP', '0%', '0 Total XP'],
    ['thousands are grouped', 2450, 9, 'Level 9', '250 / 500 XP', '50%', '2,450 Total XP'],
  ])('%s', (_name, xp, level, levelText, spanText, width, totalText) => {
    const { container } = render(<XPBar xp={xp} level={level} />);
    expect(container.textContent).toContain(levelText);
    expect(screen.getByText(spanText)).toBeTruthy();
    expect(screen.getByRole('progressbar').style.width).toBe(width);
    expect(screen.getByText(totalText)).toBeTruthy();
  });
});
