/**
 * Street names of the city's districts, looked up synchronously for drawing.
 *
 * The table is the generated vocabulary's, shared with the server, which applies the same rule
 * when an idea is published (its address is stored then); the city recomputes the street from the
 * domain every time, so both must agree.
 */
import { DEFAULT_STREETS, DOMAIN_STREETS, Domain } from '../../core/vocabulary';

function isDomain(value: string): value is Domain {
  return Object.prototype.hasOwnProperty.call(DOMAIN_STREETS, value);
}

/** The street of a domain: its list entry at (sum of UTF-16 code units mod list length). */
export function getStreetNameForDomain(domain: string | null | undefined): string {
  if (!domain) return DEFAULT_STREETS[0];
  const streets = isDomain(domain) ? DOMAIN_STREETS[domain] : DEFAULT_STREETS;
  let sum = 0;
  for (let i = 0; i < domain.length; i += 1) sum += domain.charCodeAt(i);
  return streets[sum % streets.length];
}
