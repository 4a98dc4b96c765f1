import { lazy, Suspense } from 'react';
import { AuthProvider, useAuth } from './core/auth/AuthContext';
import { CurrencyProvider } from './core/currency/CurrencyContext';
import { NotificationProvider } from './core/notifications/NotificationContext';
import { ThemeProvider } from './core/theme/ThemeContext';
import { ToastProvider } from './core/toast/ToastContext';
import { useOneTimeSetup } from './core/useOneTimeSetup';
import { StartScreen } from './StartScreen';

// The frame and every view load on first use; only the contexts and the start screen are in the entry chunk.
const AppFrame = lazy(() => import('./views/frame/AppFrame'));

function Content() {
  const { loading } = useAuth();
  if (loading) return <StartScreen />;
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
