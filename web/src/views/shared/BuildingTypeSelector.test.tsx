import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { BuildingType } from '../../core/vocabulary';
import { BuildingTypeSelector } from './BuildingTypeSelector';

const button = (type: BuildingType) => document.querySelector(`button[data-building-type="${type}"]`) as HTMLButtonElement;

describe('BuildingTypeSelector', () => {
  it('offers the seven styles in order with their drawing, name and description at once', () => {
    render(<BuildingTypeSelector onSelect={vi.fn()} />);
    expect(screen.getByText('Building Style')).toBeTruthy();
    expect(screen.getByText('(Optional)')).toBeTruthy();
    expect(screen.getByText('Choose a building style that represents your idea. This can be changed later.')).toBeTruthy();
    const order = screen.getAllByRole('button').map((element) => element.getAttribute('data-building-type'));
    expect(order).toEqual(['tech', 'research', 'creative', 'healthcare', 'business', 'legal', 'default']);
    expect(within(button(BuildingType.Legal)).getByText('Legal Building')).toBeTruthy();
    expect(within(button(BuildingType.Legal)).getByText('Classical building for legal and compliance matters')).toBeTruthy();
    expect(within(button(BuildingType.Default)).getByText('Modern Building')).toBeTruthy();
    expect(button(BuildingType.Legal).querySelector('svg[data-building-type="legal"]')).toBeTruthy();
  });

  it.each([
    ['another style is selected', BuildingType.Tech, BuildingType.Research, true],
    ['nothing is selected', undefined, BuildingType.Research, true],
    ['the recommended style is the selected one', BuildingType.Research, BuildingType.Research, false],
  ])('badges the recommended style when %s', (_case, selectedType, recommendedType, badged) => {
    render(<BuildingTypeSelector selectedType={selectedType} recommendedType={recommendedType} onSelect={vi.fn()} />);
    expect(within(button(BuildingType.Research)).queryByText('Recommended') !== null).toBe(badged);
    expect(screen.queryAllByText('Recommended')).toHaveLength(badged ? 1 : 0);
  });

  it('outlines and ticks only the selected style, and a click hands its type to onSelect', () => {
    const onSelect = vi.fn();
    render(<BuildingTypeSelector selectedType={BuildingType.Business} onSelect={onSelect} />);
    expect(screen.getAllByTestId('selected-check')).toHaveLength(1);
    expect(within(button(BuildingType.Business)).getByTestId('selected-check')).toBeTruthy();
    expect(button(BuildingType.Business).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(button(BuildingType.Healthcare));
    expect(onSelect).toHaveBeenCalledWith(BuildingType.Healthcare);
  });
});
