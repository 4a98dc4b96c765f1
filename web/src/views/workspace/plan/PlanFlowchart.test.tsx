import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { PlanFlowchart } from './PlanFlowchart';

describe('PlanFlowchart', () => {
  it('numbers seven phases from 01 and colours the seventh like the first', () => {
    const phases = Array.from({ length: 7 }, (_, i) => ({ id: `p${i}`, title: `Phase ${i + 1}`, description: '', steps: i === 0 ? [{ id: 's', text: 'Call five clinics' }] : [] }));
    render(<PlanFlowchart plan={{ phases }} />);
    const cards = screen.getAllByTestId('plan-phase');
    expect(cards.map((card) => card.textContent?.slice(0, 2))).toEqual(['01', '02', '03', '04', '05', '06', '07']);
    const border = (card: HTMLElement) => [...card.classList].find((name) => /^border-\w+-500$/.test(name));
    expect(border(cards[6])).toBe(border(cards[0]));
    expect(border(cards[1])).not.toBe(border(cards[0]));
    expect(screen.getByText('Call five clinics')).toBeTruthy();
  });
});
