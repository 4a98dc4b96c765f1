import { ErrorBoundary } from './core/ErrorBoundary';
import { useOneTimeSetup } from './core/useOneTimeSetup';
import { StartScreen } from './StartScreen';

export function App() {
  useOneTimeSetup();
  return (
    <div data-testid="app-ready" className="min-h-screen bg-white font-sans text-slate-900 antialiased">
      <ErrorBoundary>
        <StartScreen />
      </ErrorBoundary>
    </div>
  );
}
