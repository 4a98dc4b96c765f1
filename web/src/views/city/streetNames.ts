/**
 * Street names of the city's districts, looked up synchronously for drawing.
 *
 * The same table and rule run on the server when an idea is published (its address is stored
 * then); the city recomputes the street from the domain every time, so both must agree. Keyed by
 * the generated domain values so a renamed domain fails to type-check here.
 */
import { Domain } from '../../core/vocabulary';

type Streets = readonly [string, string, string, string, string];

const STREETS: Readonly<Record<Domain, Streets>> = {
  [Domain.Tech]: ['Innovation Boulevard', 'Code Street', 'Digital Avenue', 'Tech Plaza', 'Byte Boulevard'],
  [Domain.Creative]: ['Art District', 'Creative Commons', 'Imagination Road', 'Design Drive', 'Gallery Lane'],
  [Domain.Strategy]: ['Strategy Street', 'Research Road', 'Analysis Avenue', 'Insight Boulevard', 'Planning Plaza'],
  [Domain.Sales]: ['Commerce Avenue', 'Business Boulevard', 'Revenue Road', 'Sales Street', 'Market Plaza'],
  [Domain.Marketing]: ['Growth Avenue', 'Outreach Road', 'Brand Boulevard', 'Campaign Street', 'Engagement Lane'],
  [Domain.AIPrompting]: ['AI Avenue', 'Prompt Plaza', 'Intelligence Road', 'Algorithm Boulevard', 'Neural Street'],
  [Domain.Automation]: ['Automation Avenue', 'Efficiency Road', 'System Street', 'Process Plaza', 'Workflow Boulevard'],
  [Domain.Legal]: ['Compliance Court', 'Legal Lane', 'Regulation Road', 'Justice Avenue', 'Law Boulevard'],
  [Domain.Biology]: ['Biology Boulevard', 'Biomedical Avenue', 'Research Road', 'Lab Lane', 'Science Street'],
  [Domain.Music]: ['Music Avenue', 'Audio Boulevard', 'Sound Street', 'Melody Lane', 'Harmony Road'],
  [Domain.Video]: ['Video Avenue', 'Film Boulevard', 'Production Plaza', 'Cinema Street', 'Studio Lane'],
  [Domain.SocialMedia]: ['Social Street', 'Content Avenue', 'Influencer Boulevard', 'Media Plaza', 'Network Road'],
  [Domain.Business]: ['Business Boulevard', 'Startup Street', 'Enterprise Avenue', 'Commerce Road', 'Venture Lane'],
  [Domain.Healthcare]: ['Healthcare Avenue', 'Medical Boulevard', 'Wellness Street', 'Clinic Lane', 'Health Road'],
  [Domain.Education]: ['Education Avenue', 'Learning Boulevard', 'Academy Street', 'School Lane', 'Knowledge Road'],
  [Domain.ECommerce]: ['E-Commerce Avenue', 'Retail Boulevard', 'Marketplace Street', 'Shop Lane', 'Store Road'],
  [Domain.Gaming]: ['Gaming Avenue', 'Entertainment Boulevard', 'Play Street', 'Game Lane', 'Arcade Road'],
  [Domain.Food]: ['Food Avenue', 'Culinary Boulevard', 'Kitchen Street', 'Dining Lane', 'Taste Road'],
  [Domain.Fashion]: ['Fashion Avenue', 'Style Boulevard', 'Design Street', 'Boutique Lane', 'Trend Road'],
  [Domain.RealEstate]: [
    'Real Estate Avenue',
    'Property Boulevard',
    'Development Street',
    'Estate Lane',
    'Property Road',
  ],
  [Domain.Finance]: ['Finance Avenue', 'Banking Boulevard', 'Money Street', 'Investment Lane', 'Capital Road'],
  [Domain.Energy]: ['Energy Avenue', 'Sustainability Boulevard', 'Green Street', 'Power Lane', 'Eco Road'],
  [Domain.Transportation]: [
    'Transportation Avenue',
    'Logistics Boulevard',
    'Mobility Street',
    'Transit Lane',
    'Delivery Road',
  ],
};

const DEFAULT_STREETS: Streets = ['Idea Street', 'Vision Road', 'Dream Avenue', 'Innovation Way', 'Future Boulevard'];

function isDomain(value: string): value is Domain {
  return Object.prototype.hasOwnProperty.call(STREETS, value);
}

/** The street of a domain: its list entry at (sum of UTF-16 code units mod list length). */
export function getStreetNameForDomain(domain: string | null | undefined): string {
  if (!domain) return DEFAULT_STREETS[0];
  const streets = isDomain(domain) ? STREETS[domain] : DEFAULT_STREETS;
  let sum = 0;
  for (let i = 0; i < domain.length; i += 1) sum += domain.charCodeAt(i);
  return streets[sum % streets.length];
}
