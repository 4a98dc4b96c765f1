import { useTheme } from '../../core/theme/ThemeContext';
import { MoonIcon, SunIcon } from './icons';

export function ThemeButton() {
  const { theme, toggleTheme, showIndicator } = useTheme();
  return (
    <button
      type="button"
      aria-label="Toggle theme"
      data-highlighted={showIndicator ? 'true' : undefined}
      onClick={toggleTheme}
      className={`relative rounded-full p-2 text-gray-600 transition hover:bg-gray-100 dark:text-gray-300 dark:hover:bg-gray-800 ${
        showIndicator ? 'animate-pulse ring-2 ring-cyan-400 ring-offset-2 dark:ring-offset-gray-900' : ''
      }`}
    >
      {theme === 'dark' ? <SunIcon /> : <MoonIcon />}
    </button>
  );
}
