function register(): void {
  navigator.serviceWorker.register('/sw.js', { scope: '/' }).then(
    (registration) => console.log('Service Worker registered successfully:', registration.scope),
    (error: unknown) => console.warn('Service Worker registration failed:', error),
  );
}

/**
 * Registers the background worker in release builds only: in development it would
 * cache files the dev server keeps changing. Waits for `load` so it does not compete
 * with the first page load.
 */
export function registerServiceWorker(): void {
  if (!import.meta.env.PROD || !('serviceWorker' in navigator)) return;
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}
