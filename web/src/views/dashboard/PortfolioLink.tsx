import { isWebAddress } from '../../core/utils/webAddress';

export function PortfolioLink({ url }: { url: string }) {
  if (!isWebAddress(url)) return null;
  return (
    <a
      href={url}
      target="_blank"
      rel="noopener noreferrer"
      title="View Portfolio"
      aria-label="View Portfolio"
      onClick={(event) => event.stopPropagation()}
      className="text-gray-400 hover:text-cyan-600"
    >
      <svg viewBox="0 0 20 20" className="h-4 w-4 fill-current" aria-hidden="true">
        <path d="M7 4V3a2 2 0 0 1 2-2h2a2 2 0 0 1 2 2v1h3a2 2 0 0 1 2 2v9a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2h3Zm2 0h2V3H9v1Z" />
      </svg>
    </a>
  );
}
