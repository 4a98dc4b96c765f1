import { Suspense } from 'react';
import { HashRouter, useLocation } from 'react-router-dom';
import { ErrorBoundary } from '../../core/ErrorBoundary';
import { preloadableView } from '../../core/preloadableView';
import { MusicPlayerProvider } from '../calm/MusicPlayerContext';
import { AppRoutes } from '../routes/AppRoutes';

const Header = preloadableView(() => import('./Header'));
const Footer = preloadableView(() => import('./Footer'));
const ToastStack = preloadableView(() => import('./ToastStack'));
const ScrollToTopButton = preloadableView(() => import('./ScrollToTopButton'));
const MusicPlayerHost = preloadableView(() => import('../calm/MusicPlayerHost'));

/** The frame's own parts, fetched together with the frame rather than one after another. */
export function preloadFrameParts(): Promise<unknown> {
  return Promise.all([Header, Footer, ToastStack, ScrollToTopButton, MusicPlayerHost].map((part) => part.preload()));
}

function PageLoading() {
  return <div className="flex min-h-[50vh] items-center justify-center text-gray-500">Loading Page...</div>;
}

/** The page area; a view that failed is replaced by the error view until another path is opened. */
function PageArea() {
  const { pathname } = useLocation();
  return (
    <main className="container mx-auto w-full flex-1 px-4 py-8">
      <ErrorBoundary key={pathname}>
        <Suspense fallback={<PageLoading />}>
          <AppRoutes />
        </Suspense>
      </ErrorBoundary>
    </main>
  );
}

/**
 * Everything around the views: header, page area, footer, toasts, the scroll-to-top button and
 * the ambient-sound player, which lives as long as the frame so sound goes on between views.
 */
export function FrameLayout() {
  return (
    <MusicPlayerProvider>
      <div
        data-testid="app-ready"
        className="flex min-h-screen flex-col bg-linear-to-br from-slate-50 via-sky-50 to-slate-100 font-sans text-gray-900 antialiased dark:from-gray-950 dark:via-slate-900 dark:to-gray-950 dark:text-gray-100"
      >
        <Suspense fallback={<div className="h-16" />}>
          <Header />
        </Suspense>
        <PageArea />
        <Suspense fallback={null}>
          <Footer />
        </Suspense>
        <Suspense fallback={null}>
          <ToastStack />
          <ScrollToTopButton />
          <MusicPlayerHost />
        </Suspense>
      </div>
    </MusicPlayerProvider>
  );
}

export default function AppFrame() {
  return (
    <HashRouter>
      <FrameLayout />
    </HashRouter>
  );
}
