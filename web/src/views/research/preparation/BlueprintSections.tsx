/** The blueprint's optional collapsible sections, each shown only when its data is present. */
import type { ReactNode } from 'react';
import type { ExecutionBlueprint } from '../../../core/types/aiReport';
import { isWebAddress } from '../../../core/utils/webAddress';
import { riskTone, skillLevelTone, skillPriorityTone } from '../labRules';
import { Bullets, Chip, nonEmpty, SUBHEAD, TEXT } from './parts';

const join = (list: readonly string[] | undefined) => (nonEmpty(list) ? list.join(', ') : '');

function Part({ title, children }: { title: string; children: ReactNode }) {
  return (
    <div className="space-y-1">
      <p className={SUBHEAD}>{title}</p>
      {children}
    </div>
  );
}

function DomainDetails({ details }: { details: NonNullable<ExecutionBlueprint['domainSpecificDetails']> }) {
  const stack = details.technologyStack;
  const stackRows: [string, string[] | undefined][] = stack
    ? [
        ['Frontend:', stack.frontend],
        ['Backend:', stack.backend],
        ['Database:', stack.database],
        ['Infrastructure:', stack.infrastructure],
        ['DevOps:', stack.devops],
      ]
    : [];
  return (
    <div className="space-y-3">
      {stack && (
        <Part title="💻 Technology Stack">
          {stackRows
            .filter(([, list]) => nonEmpty(list))
            .map(([label, list]) => (
              <p key={label} className={TEXT}>
                <strong>{label}</strong> {join(list)}
              </p>
            ))}
        </Part>
      )}
      {details.architecture && (
        <Part title="🏗️ Architecture">
          <p className={TEXT}>{details.architecture}</p>
        </Part>
      )}
      {nonEmpty(details.securityConsiderations) && (
        <Part title="🔒 Security Considerations">
          <Bullets items={details.securityConsiderations} />
        </Part>
      )}
      {details.regulatoryPathway && (
        <Part title="🧬 Regulatory Pathway">
          <p className={TEXT}>{details.regulatoryPathway}</p>
        </Part>
      )}
      {nonEmpty(details.labRequirements) && (
        <Part title="🔬 Lab Requirements">
          <Bullets items={details.labRequirements} />
        </Part>
      )}
      {nonEmpty(details.distributionPlatforms) && (
        <Part title="🎵 Distribution Platforms">
          <p className={TEXT}>{join(details.distributionPlatforms)}</p>
        </Part>
      )}
      {details.businessModel && (
        <Part title="💼 Business Model">
          <p className={TEXT}>{details.businessModel}</p>
        </Part>
      )}
      {details.marketEntryStrategy && (
        <Part title="🚀 Market Entry Strategy">
          <p className={TEXT}>{details.marketEntryStrategy}</p>
        </Part>
      )}
    </div>
  );
}

/** "Domain-Specific Metrics" arrive as a record of lists or as a list of metric/value pairs. */
function domainMetrics(value: unknown): [string, string[]][] {
  if (Array.isArray(value)) {
    return value
      .filter((entry): entry is { metric: string; value: string } => entry !== null && typeof entry === 'object')
      .map((entry) => [entry.metric, [String(entry.value)]]);
  }
  if (value !== null && typeof value === 'object') {
    return Object.entries(value as Record<string, unknown>).map(([key, list]) => [key, Array.isArray(list) ? list.map(String) : [String(list)]]);
  }
  return [];
}

export interface BlueprintSection {
  id: string;
  title: string;
  icon: string;
  content: ReactNode;
}

/** The present sections, in their fixed order. */
export function blueprintSections(blueprint: ExecutionBlueprint): BlueprintSection[] {
  const sections: BlueprintSection[] = [];
  const add = (id: string, title: string, icon: string, content: ReactNode) => sections.push({ id, title, icon, content });
  if (blueprint.domainSpecificDetails) add('domain', 'Domain-Specific Details', '🎯', <DomainDetails details={blueprint.domainSpecificDetails} />);
  if (nonEmpty(blueprint.skillsBreakdown)) {
    add(
      'skills',
      'Skills Breakdown',
      '📚',
      <ul className="space-y-2">
        {blueprint.skillsBreakdown.map((entry, index) => (
          <li key={index} className="flex flex-wrap items-center gap-2">
            <span className={TEXT}>{entry.skill}</span>
            <Chip tone={skillPriorityTone(entry.priority)}>{entry.priority}</Chip>
            <Chip tone={skillLevelTone(entry.level)}>{entry.level}</Chip>
          </li>
        ))}
      </ul>,
    );
  }
  if (nonEmpty(blueprint.toolRecommendations)) {
    add(
      'tools',
      'Tool Recommendations',
      '🛠️',
      <ul className="space-y-3">
        {blueprint.toolRecommendations.map((entry, index) => (
          <li key={index} className="rounded-lg bg-gray-50 p-3 dark:bg-gray-900/40">
            <div className="flex flex-wrap items-center gap-2">
              <span className={SUBHEAD}>{entry.tool}</span>
              <span className="text-xs text-gray-500 dark:text-gray-400">{entry.category}</span>
              {entry.pricing && <Chip tone="blue">{entry.pricing}</Chip>}
            </div>
            <p className={TEXT}>{entry.purpose}</p>
            {nonEmpty(entry.alternatives) && (
              <p className={TEXT}>
                <strong>Alternatives:</strong> {join(entry.alternatives)}
              </p>
            )}
            {entry.whenToUse && <p className={TEXT}>💡 {entry.whenToUse}</p>}
          </li>
        ))}
      </ul>,
    );
  }
  if (nonEmpty(blueprint.risksAndMitigation)) {
    add(
      'risks',
      'Risks & Mitigation',
      '⚠️',
      <ul className="space-y-3">
        {blueprint.risksAndMitigation.map((entry, index) => (
          <li key={index} className="rounded-lg bg-gray-50 p-3 dark:bg-gray-900/40">
            <p className={SUBHEAD}>{entry.risk}</p>
            <div className="mt-1 flex flex-wrap gap-2">
              <Chip tone={riskTone(entry.impact)}>Impact: {entry.impact}</Chip>
              <Chip tone={riskTone(entry.probability)}>Probability: {entry.probability}</Chip>
            </div>
            <p className={`${TEXT} mt-1`}>
              <strong>Mitigation:</strong> {entry.mitigation}
            </p>
          </li>
        ))}
      </ul>,
    );
  }
  const metrics = blueprint.successMetrics;
  if (metrics && (nonEmpty(metrics.primary) || nonEmpty(metrics.secondary) || domainMetrics(metrics.domainSpecific).length > 0)) {
    add(
      'metrics',
      'Success Metrics',
      '📊',
      <div className="space-y-3">
        {nonEmpty(metrics.primary) && (
          <Part title="Primary Metrics">
            <Bullets items={metrics.primary} />
          </Part>
        )}
        {nonEmpty(metrics.secondary) && (
          <Part title="Secondary Metrics">
            <Bullets items={metrics.secondary} />
          </Part>
        )}
        {domainMetrics(metrics.domainSpecific).length > 0 && (
          <Part title="Domain-Specific Metrics">
            {domainMetrics(metrics.domainSpecific).map(([key, list]) => (
              <div key={key}>
                <p className={`${TEXT} font-medium`}>{key}</p>
                <Bullets items={list} />
              </div>
            ))}
          </Part>
        )}
      </div>,
    );
  }
  const prerequisites = blueprint.prerequisites;
  const prerequisiteGroups: [string, string[] | undefined][] = prerequisites
    ? [
        ['Technical', prerequisites.technical],
        ['Legal', prerequisites.legal],
        ['Team', prerequisites.team],
        ['Budget', prerequisites.budget],
        ['Market', prerequisites.market],
      ]
    : [];
  if (prerequisiteGroups.some(([, list]) => nonEmpty(list))) {
    add(
      'prerequisites',
      'Prerequisites',
      '✅',
      <div className="grid gap-3 md:grid-cols-2">
        {prerequisiteGroups
          .filter(([, list]) => nonEmpty(list))
          .map(([label, list]) => (
            <Part key={label} title={label}>
              <Bullets items={list ?? []} />
            </Part>
          ))}
      </div>,
    );
  }
  if (nonEmpty(blueprint.phaseBreakdown)) {
    add(
      'phases',
      'Phase Breakdown',
      '📅',
      <ol className="space-y-3">
        {blueprint.phaseBreakdown.map((phase, index) => (
          <li key={index} className="rounded-lg bg-gray-50 p-3 dark:bg-gray-900/40">
            <p className={SUBHEAD}>
              {phase.phase} <span className="font-normal text-gray-500 dark:text-gray-400">{phase.duration}</span>
            </p>
            {nonEmpty(phase.keyActivities) && (
              <Part title="Key Activities:">
                <Bullets items={phase.keyActivities} />
              </Part>
            )}
            {nonEmpty(phase.deliverables) && (
              <Part title="Deliverables:">
                <Bullets items={phase.deliverables} />
              </Part>
            )}
            {nonEmpty(phase.dependencies) && (
              <Part title="Dependencies:">
                <Bullets items={phase.dependencies} />
              </Part>
            )}
          </li>
        ))}
      </ol>,
    );
  }
  const recommendations = blueprint.resourceRecommendations;
  if (
    recommendations &&
    (nonEmpty(recommendations.tools) || nonEmpty(recommendations.platforms) || nonEmpty(recommendations.services) || nonEmpty(recommendations.learning))
  ) {
    add(
      'resources',
      'Resource Recommendations',
      '📦',
      <div className="space-y-3">
        {nonEmpty(recommendations.tools) && (
          <Part title="Tools">
            {recommendations.tools.map((tool, index) => (
              <p key={index} className={TEXT}>
                <strong>{tool.name}</strong> — {tool.purpose}
                {tool.pricing && ` (${tool.pricing})`}
              </p>
            ))}
          </Part>
        )}
        {nonEmpty(recommendations.platforms) && (
          <Part title="Platforms">
            {recommendations.platforms.map((platform, index) => (
              <div key={index} className={TEXT}>
                <p>
                  <strong>{platform.name}</strong> — {platform.purpose}
                </p>
                {nonEmpty(platform.pros) && <p>Pros: {join(platform.pros)}</p>}
                {nonEmpty(platform.cons) && <p>Cons: {join(platform.cons)}</p>}
              </div>
            ))}
          </Part>
        )}
        {nonEmpty(recommendations.services) && (
          <Part title="Services">
            {recommendations.services.map((service, index) => (
              <p key={index} className={TEXT}>
                <strong>{service.name}</strong> — {service.whenToUse}
                {service.cost && ` (${service.cost})`}
              </p>
            ))}
          </Part>
        )}
        {nonEmpty(recommendations.learning) && (
          <Part title="Learning Resources">
            {recommendations.learning.map((entry, index) => (
              <p key={index} className={TEXT}>
                <strong>{entry.resource}</strong> ({entry.type})
                {isWebAddress(entry.url) && (
                  <>
                    {' '}
                    <a href={entry.url} target="_blank" rel="noopener noreferrer" className="text-cyan-700 hover:underline dark:text-cyan-300">
                      Visit Resource →
                    </a>
                  </>
                )}
              </p>
            ))}
          </Part>
        )}
      </div>,
    );
  }
  return sections;
}
