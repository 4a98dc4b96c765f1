import { Component, type ErrorInfo, type ReactNode } from 'react';
import { detailToShow } from './errorDetail';

interface Props {
  children: ReactNode;
}

// `failed` is separate from `error` because a thrown value may itself be undefined.
interface State {
  failed: boolean;
  error: unknown;
}

/** Replaces its children with a failure screen after they throw; stays there until reload. */
export class ErrorBoundary extends Component<Props, State> {
  state: State = { failed: false, error: undefined };

  static getDerivedStateFromError(error: unknown): State {
    return { failed: true, error };
  }

  componentDidCatch(error: unknown, errorInfo: ErrorInfo): void {
    console.error('ErrorBoundary caught an error', error, errorInfo.componentStack);
  }

  render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    const detail = detailToShow(this.state.error, window.location.hostname);
    return (
      <div role="alert" className="flex min-h-screen flex-col items-center justify-center p-6 text-center">
        <h1 className="text-3xl font-bold text-red-600">Something went wrong.</h1>
        <p className="mt-4 max-w-xl text-slate-600">
          Please refresh the page or return later. If the problem persists, contact support.
        </p>
        {detail !== null && (
          <pre className="mt-6 max-w-3xl overflow-auto rounded-md bg-slate-100 p-4 text-left text-xs whitespace-pre-wrap break-words text-slate-700">
            {detail}
          </pre>
        )}
      </div>
    );
  }
}
