/** The building an idea is drawn as; the rules and texts live on the server. */
import type { BuildingType } from '../vocabulary';
import { callOperation } from './callOperation';

export function getDefaultBuildingType(domains: string[] = []): Promise<BuildingType> {
  return callOperation<BuildingType>('getDefaultBuildingType', { domains });
}

export function getBuildingTypeForIdea(chosenType: BuildingType | undefined | null, domains: string[] = []): Promise<BuildingType> {
  return callOperation<BuildingType>('getBuildingTypeForIdea', { chosenType: chosenType ?? undefined, domains });
}

export function getBuildingTypeDisplayName(type: string): Promise<string> {
  return callOperation<string>('getBuildingTypeDisplayName', { type });
}

export function getBuildingTypeDescription(type: string): Promise<string> {
  return callOperation<string>('getBuildingTypeDescription', { type });
}
