import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { reportError } from '../../core/errorReporting';
import { getBuildingTypeDescription, getBuildingTypeDisplayName } from '../../core/services/buildingTypeService';
import { BuildingType } from '../../core/vocabulary';
import { BuildingTypeSelector } from './BuildingTypeSelector';
import { forgetBuildingTypeTexts } from './buildingTypeTexts';

vi.mock('../../core/services/buildingTypeService', () => ({
  getBuildingTypeDisplayName: vi.fn(),
  getBuildingTypeDescription: vi.fn(),
}));
vi.mock('../../core/errorReporting', () => ({ reportError: vi.fn() }));

const button = (type: BuildingType) => document.querySelector(`button[data-building-type="${type}"]`) as HTMLButtonElement;

describe('BuildingTypeSelector', () => {
  beforeEach(() => {
    vi.clearAllMocks();
    forgetBuildingTypeTexts();
    vi.mocked(getBuildingTypeDisplayName).mockImplementation((type) => Promise.resolve(`Name of ${type}`));
    vi.mocked(getBuildingTypeDescription).mockImplementation((type) => Promise.resolve(`About ${type}`));
  });

  it('offers the seven styles in order with their drawing, name and description', async () => {
    render(<BuildingTypeSelector onSelect={vi.fn()} />);
    expect(screen.getByText('Building Style')).toBeTruthy();
    expect(screen.getByText('(Optional)')).toBeTruthy();
    expect(screen.getByText('Choose a building style that represents your idea. This can be changed later.')).toBeTruthy();
    const order = screen.getAllByRole('button').map((element) => element.getAttribute('data-building-type'));
    expect(order).toEqual(['tech', 'research', 'creative', 'healthcare', 'business', 'legal', 'default']);
    expect(await within(button(BuildingType.Legal)).findByText('Name of legal')).toBeTruthy();
    expect(within(button(BuildingType.Legal)).getByText('About legal')).toBeTruthy();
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

  it('reports a failed text load, still offers every style, and tries again next time', async () => {
    vi.mocked(getBuildingTypeDisplayName).mockRejectedValueOnce(new Error('offline'));
    const first = render(<BuildingTypeSelector onSelect={vi.fn()} />);
    await waitFor(() =>
      expect(reportError).toHaveBeenCalledWith(expect.any(Error), { component: 'BuildingTypeSelector', function: 'loadBuildingTypeTexts' }),
    );
    expect(screen.getAllByRole('button')).toHaveLength(7);
    first.unmount();
    render(<BuildingTypeSelector onSelect={vi.fn()} />);
    expect(await screen.findByText('Name of tech')).toBeTruthy();
  });
});
