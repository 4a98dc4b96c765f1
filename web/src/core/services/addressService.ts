/** Street addresses of ideas in the city; the rules run on the server. */
import { callOperation } from './callOperation';

export function getStreetNameForDomain(domain: string): Promise<string> {
  return callOperation<string>('getStreetNameForDomain', { domain });
}

export function generateStreetAddress(domain: string, buildingNumber: number): Promise<string> {
  return callOperation<string>('generateStreetAddress', { domain, buildingNumber });
}

export function getNextBuildingNumber(usedNumbers: number[]): Promise<number> {
  return callOperation<number>('getNextBuildingNumber', { usedNumbers });
}
