/**
 * The building an idea is drawn as. The rules choosing a style run on the server; the styles'
 * names and descriptions are the shared vocabulary's, so the picker can show them at once.
 */
import { BUILDING_TYPE_TEXTS, UNKNOWN_BUILDING_TYPE_TEXT, type BuildingType, type BuildingTypeText } from '../vocabulary';
import * as operations from './operations.generated';

export function getDefaultBuildingType(domains: string[] = []): Promise<BuildingType> {
  return operations.getDefaultBuildingType({ domains });
}

export function getBuildingTypeForIdea(chosenType: BuildingType | undefined | null, domains: string[] = []): Promise<BuildingType> {
  return operations.getBuildingTypeForIdea({ chosenType: chosenType ?? undefined, domains });
}

function textsOf(type: string): BuildingTypeText {
  return Object.prototype.hasOwnProperty.call(BUILDING_TYPE_TEXTS, type) ? BUILDING_TYPE_TEXTS[type as BuildingType] : UNKNOWN_BUILDING_TYPE_TEXT;
}

export function getBuildingTypeDisplayName(type: string): string {
  return textsOf(type).name;
}

export function getBuildingTypeDescription(type: string): string {
  return textsOf(type).description;
}
