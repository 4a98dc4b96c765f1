import { describe, expect, it } from 'vitest';
import { Domain } from '../../core/vocabulary';
import { buildDistricts } from './cityDistricts';
import { makeIdea } from './cityTesting';
import { getStreetNameForDomain } from './streetNames';

describe('getStreetNameForDomain', () => {
  // The street each domain lands on by the code-unit sum of its name.
  const streets: [string, string][] = [
    [Domain.Tech, 'Tech Plaza'],
    [Domain.Creative, 'Design Drive'],
    [Domain.Strategy, 'Research Road'],
    [Domain.Sales, 'Business Boulevard'],
    [Domain.Marketing, 'Brand Boulevard'],
    [Domain.AIPrompting, 'AI Avenue'],
    [Domain.Automation, 'Workflow Boulevard'],
    [Domain.Legal, 'Compliance Court'],
    [Domain.Biology, 'Lab Lane'],
    [Domain.Music, 'Melody Lane'],
    [Domain.Video, 'Production Plaza'],
    [Domain.SocialMedia, 'Media Plaza'],
    [Domain.Business, 'Startup Street'],
    [Domain.Healthcare, 'Clinic Lane'],
    [Domain.Education, 'Academy Street'],
    [Domain.ECommerce, 'Retail Boulevard'],
    [Domain.Gaming, 'Entertainment Boulevard'],
    [Domain.Food, 'Food Avenue'],
    [Domain.Fashion, 'Boutique Lane'],
    [Domain.RealEstate, 'Real Estate Avenue'],
    [Domain.Finance, 'Capital Road'],
    [Domain.Energy, 'Power Lane'],
    [Domain.Transportation, 'Delivery Road'],
  ];
  it.each(streets)('%s is on %s', (domain, street) => {
    expect(getStreetNameForDomain(domain)).toBe(street);
  });

  it('uses the default list by code-unit sum for other values, and Idea Street for none', () => {
    // "A" is 65: 65 mod 5 = 0; "B" is 66: position 1.
    expect(getStreetNameForDomain('A')).toBe('Idea Street');
    expect(getStreetNameForDomain('B')).toBe('Vision Road');
    expect(getStreetNameForDomain('')).toBe('Idea Street');
    expect(getStreetNameForDomain(undefined)).toBe('Idea Street');
  });
});

describe('buildDistricts', () => {
  it('places ideas without required skills on Tech Plaza with the Tech ideas', () => {
    const districts = buildDistricts([makeIdea('a'), makeIdea('b', []), makeIdea('c', [Domain.Tech, Domain.Legal])]);
    expect(districts).toHaveLength(1);
    expect(districts[0]).toMatchObject({ id: 'Tech-Tech Plaza', name: 'Tech Plaza', domain: 'Tech' });
    expect(districts[0].ideas.map((idea) => idea.id)).toEqual(['a', 'b', 'c']);
  });

  it('orders by size, then equal sizes by street name, keeping input order inside', () => {
    const districts = buildDistricts([
      makeIdea('m1', [Domain.Music]),
      makeIdea('l1', [Domain.Legal]),
      makeIdea('f1', [Domain.Food]),
      makeIdea('f2', [Domain.Food]),
      makeIdea('l2', [Domain.Legal]),
    ]);
    expect(districts.map((district) => [district.name, district.ideas.map((idea) => idea.id)])).toEqual([
      ['Compliance Court', ['l1', 'l2']],
      ['Food Avenue', ['f1', 'f2']],
      ['Melody Lane', ['m1']],
    ]);
  });

  it('keeps different domains apart even on a street of the same name', () => {
    const districts = buildDistricts([makeIdea('s', [Domain.Sales]), makeIdea('x', ['Sales'])]);
    expect(districts.map((district) => district.id).sort()).toEqual([
      'Sales & Funding-Business Boulevard',
      `Sales-${getStreetNameForDomain('Sales')}`,
    ]);
  });
});
