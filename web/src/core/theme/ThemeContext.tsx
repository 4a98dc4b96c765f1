import { createContext, useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { useRequiredContext } from '../utils/requireContext';

export type Theme = 'light' | 'dark';

export const THEME_STORAGE_KEY = 'theme';
export const INDICATOR_SEEN_KEY = 'hasSeenDarkModeIndicator';
/** How long the theme button carries its first-run highlight. */
export const INDICATOR_DURATION_MS = 7000;

export interface ThemeContextValue {
  theme: Theme;
  toggleTheme: () => void;
  /** True while the theme button should draw attention to itself on the very first start. */
  showIndicator: boolean;
}

const ThemeContext = createContext<ThemeContextValue | undefined>(undefined);

// Storage may be blocked; the theme still works for the session without it.
function readStorage(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

function writeStorage(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Not persisted; nothing else depends on it.
  }
}

export function ThemeProvider({ children }: { children: ReactNode }) {
  const [theme, setTheme] = useState<Theme>(() => (readStorage(THEME_STORAGE_KEY) === 'dark' ? 'dark' : 'light'));
  const [showIndicator, setShowIndicator] = useState(() => readStorage(INDICATOR_SEEN_KEY) === null);

  useEffect(() => {
    document.documentElement.classList.toggle('dark', theme === 'dark');
    writeStorage(THEME_STORAGE_KEY, theme);
  }, [theme]);

  useEffect(() => {
    if (!showIndicator) return;
    const timer = setTimeout(() => {
      setShowIndicator(false);
      writeStorage(INDICATOR_SEEN_KEY, 'true');
    }, INDICATOR_DURATION_MS);
    return () => clearTimeout(timer);
  }, [showIndicator]);

  const toggleTheme = useCallback(() => setTheme((current) => (current === 'light' ? 'dark' : 'light')), []);
  const value = useMemo(() => ({ theme, toggleTheme, showIndicator }), [theme, toggleTheme, showIndicator]);
  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}

export function useTheme(): ThemeContextValue {
  return useRequiredContext(ThemeContext, 'useTheme must be used within a ThemeProvider');
}
