import { describe, expect, it } from 'vitest';
import { getBuildingTypeDescription, getBuildingTypeDisplayName } from './buildingTypeService';

describe('building style texts', () => {
  it.each([
    ['research', 'Research Dome', 'Dome-shaped observatory perfect for research and analysis'],
    ['healthcare', 'Healthcare Facility', 'Medical facility with clean lines and healing aesthetic'],
    ['default', 'Modern Building', 'Clean, modern geometric building'],
    ['castle', 'Building', 'Standard building'],
    ['toString', 'Building', 'Standard building'],
  ])('%s reads "%s"', (type, name, description) => {
    expect(getBuildingTypeDisplayName(type)).toBe(name);
    expect(getBuildingTypeDescription(type)).toBe(description);
  });
});
