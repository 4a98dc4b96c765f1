import './fonts.css';
import './index.css';

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App, preloadFirstView } from './App';
import { startSessionCheck } from './core/auth/AuthContext';
import { resolvedBackendOrigin } from './core/backend';
import { adoptSharedLink } from './core/sharedLinks';
import { registerServiceWorker } from './core/serviceWorker';
import { startStore } from './core/store';
import { startFirstExplorePage } from './views/dashboard/firstExplorePage';

// Start-up order: take a shared page link into the app's address form, find the backend, open
// the store with its cache, check the stored session (and, when the address opens the dashboard's
// Explore tab, read its first page meanwhile), fetch the first view's code, then the worker.
adoptSharedLink();
resolvedBackendOrigin();
startStore();
startSessionCheck();
startFirstExplorePage(window.location.hash);
preloadFirstView(window.location.hash);
registerServiceWorker();

const root = document.getElementById('root');
if (root === null) throw new Error('Could not find root element to mount to');

createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
