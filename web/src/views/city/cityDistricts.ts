/** Grouping of ideas into districts: one per placing domain, named after its street. */
import type { Idea } from '../../core/types/idea';
import { Domain } from '../../core/vocabulary';
import { getStreetNameForDomain } from './streetNames';

export interface CityDistrict {
  /** The domain, "-", the street name. */
  id: string;
  /** The street name. */
  name: string;
  domain: string;
  /** The district's ideas in input order. */
  ideas: Idea[];
}

/** The domain that places an idea: the first required skill, or "Tech" without one. */
export function placingDomain(idea: Pick<Idea, 'skillsRequired'>): string {
  return idea.skillsRequired?.[0] ?? Domain.Tech;
}

/** Districts of the given ideas, largest first; equal sizes by street name. */
export function buildDistricts(ideas: readonly Idea[]): CityDistrict[] {
  const byId = new Map<string, CityDistrict>();
  for (const idea of ideas) {
    const domain = placingDomain(idea);
    const name = getStreetNameForDomain(domain);
    const id = `${domain}-${name}`;
    let district = byId.get(id);
    if (district === undefined) {
      district = { id, name, domain, ideas: [] };
      byId.set(id, district);
    }
    district.ideas.push(idea);
  }
  return [...byId.values()].sort((a, b) => b.ideas.length - a.ideas.length || a.name.localeCompare(b.name));
}

/** The count, a space and the word, with a final "s" unless the count is 1. */
export function plural(count: number, word: string): string {
  return `${count} ${word}${count === 1 ? '' : 's'}`;
}
