import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';

/**
 * How well a user fits an idea, 0 to 100: up to 60 for the share of required skills among the
 * user's domains, 20 for the same commitment, and up to 20 for enough weekly hours.
 */
export function computeSkillMatch(
  user: Pick<UserProfile, 'domains' | 'commitment' | 'availability'>,
  idea: Pick<Idea, 'skillsRequired' | 'commitmentRequired'>,
): number {
  if (!user.domains) return 0;
  const domains: readonly string[] = user.domains;
  let score = 0;
  const skills = idea.skillsRequired ?? [];
  if (skills.length > 0) {
    const covered = skills.filter((skill) => domains.includes(skill)).length;
    score += 60 * (covered / skills.length);
  }
  if (user.commitment !== undefined && user.commitment === idea.commitmentRequired) score += 20;
  if (user.availability && idea.commitmentRequired) {
    const hours = user.availability;
    const required = idea.commitmentRequired;
    if ((required === 'Long-term' && hours > 15) || (required === 'Short-term' && hours > 5)) score += 20;
    else if (required === 'Flexible') score += 10;
  }
  return Math.min(100, Math.round(score));
}
