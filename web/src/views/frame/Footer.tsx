import { FOOTER_TAGLINE } from '../../core/appSettings';

export default function Footer() {
  return (
    <footer className="py-6 text-center text-xs text-gray-500 dark:text-gray-400">
      <p>{FOOTER_TAGLINE}</p>
    </footer>
  );
}
