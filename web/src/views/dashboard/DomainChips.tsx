import { domainTintClasses } from './domainTint';

export function DomainChips({ domains }: { domains: readonly string[] }) {
  return (
    <div className="flex flex-wrap gap-1.5">
      {domains.map((domain) => (
        <span key={domain} className={`rounded-full px-2 py-0.5 text-xs font-medium ${domainTintClasses(domain)}`}>
          {domain}
        </span>
      ))}
    </div>
  );
}
