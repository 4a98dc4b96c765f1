/** The display names and descriptions of the building styles, fetched once from the server. */
import { useEffect, useState } from 'react';
import { reportError } from '../../core/errorReporting';
import { getBuildingTypeDescription, getBuildingTypeDisplayName } from '../../core/services/buildingTypeService';
import { BuildingType } from '../../core/vocabulary';

/** The order the picker offers the styles in. */
export const BUILDING_TYPE_ORDER: readonly BuildingType[] = [
  BuildingType.Tech,
  BuildingType.Research,
  BuildingType.Creative,
  BuildingType.Healthcare,
  BuildingType.Business,
  BuildingType.Legal,
  BuildingType.Default,
];

export interface BuildingTypeText {
  name: string;
  description: string;
}

export type BuildingTypeTexts = Partial<Record<BuildingType, BuildingTypeText>>;

// The texts never change while the application runs, so every picker shares one request.
let cached: Promise<BuildingTypeTexts> | null = null;

function loadTexts(): Promise<BuildingTypeTexts> {
  cached ??= Promise.all(
    BUILDING_TYPE_ORDER.map(async (type) => {
      const [name, description] = await Promise.all([getBuildingTypeDisplayName(type), getBuildingTypeDescription(type)]);
      return [type, { name, description }] as const;
    }),
  ).then(
    (entries) => Object.fromEntries(entries) as BuildingTypeTexts,
    (error: unknown) => {
      // Let the next picker try again.
      cached = null;
      throw error;
    },
  );
  return cached;
}

/** Forgets the shared texts; for tests. */
export function forgetBuildingTypeTexts(): void {
  cached = null;
}

/** The texts once loaded; empty until then and after a failure (which is reported). */
export function useBuildingTypeTexts(): BuildingTypeTexts {
  const [texts, setTexts] = useState<BuildingTypeTexts>({});
  useEffect(() => {
    let live = true;
    loadTexts().then(
      (loaded) => {
        if (live) setTexts(loaded);
      },
      (error: unknown) => {
        reportError(error, { component: 'BuildingTypeSelector', function: 'loadBuildingTypeTexts' });
      },
    );
    return () => {
      live = false;
    };
  }, []);
  return texts;
}
