import { Suspense, useEffect, useState } from 'react';
import { AuthProvider, useAuth } from './core/auth/AuthContext';
import { CurrencyProvider } from './core/currency/CurrencyContext';
import { NotificationProvider } from './core/notifications/NotificationContext';
import { ThemeProvider } from './core/theme/ThemeContext';
import { ToastProvider } from './core/toast/ToastContext';
import { preloadableView } from './core/preloadableView';
import { useOneTimeSetup } from './core/useOneTimeSetup';
import { StartScreen } from './StartScreen';

// The frame and every view load on first use; only the contexts and the start screen are in the entry chunk.
const AppFrame = preloadableView(() =>
  import('./views/frame/AppFrame').then(async (frame) => {
    await frame.preloadFrameParts();
    return frame;
  }),
);

let firstViewLoaded: Promise<unknown> = Promise.resolve();

/**
 * Starts fetching the frame, its parts and the dashboard (the usual first view) while the
 * session is checked, so the first page needs no second round of fetches after sign-in.
 */
export function preloadFirstView(hash: string): void {
  const path = hash.replace(/^#/, '').split('?')[0];
  const view =
    path === '' || path === '/'
      ? import('./views/routes/lazyViews').then((views) => views.DashboardPage.preload())
      : undefined;
  firstViewLoaded = Promise.all([AppFrame.preload(), view]);
}

/**
 * True once the frame's code and the preloaded first view are in (or failed to load: the first
 * render then tries again).
 */
function useFrameLoaded(): boolean {
  const [loaded, setLoaded] = useState(false);
  useEffect(() => {
    let active = true;
    void Promise.all([AppFrame.preload(), firstViewLoaded]).then(() => {
      if (active) setLoaded(true);
    });
    return () => {
      active = false;
    };
  }, []);
  return loaded;
}

function Content() {
  const { loading } = useAuth();
  // The start screen stays until the frame and the first view can render at once: a frame or view
  // that suspended would show a fallback, and React holds content back for up to 300 ms after a
  // fallback appears (the first page's queries, started when it mounts, would wait as long).
  const frameLoaded = useFrameLoaded();
  if (loading || !frameLoaded) return <StartScreen />;
  return (
    <Suspense fallback={<StartScreen />}>
      <AppFrame />
    </Suspense>
  );
}

export function App() {
  useOneTimeSetup();
  return (
    <AuthProvider>
      <ThemeProvider>
        <CurrencyProvider>
          <ToastProvider>
            <NotificationProvider>
              <Content />
            </NotificationProvider>
          </ToastProvider>
        </CurrencyProvider>
      </ThemeProvider>
    </AuthProvider>
  );
}
