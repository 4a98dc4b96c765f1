import './fonts.css';
import './index.css';

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App, preloadFirstView } from './App';
import { startSessionCheck } from './core/auth/AuthContext';
import { resolvedBackendOrigin } from './core/backend';
import { registerServiceWorker } from './core/serviceWorker';
import { startStore } from './core/store';

// Start-up order: find the backend, open the store with its cache, check the stored session,
// fetch the first view's code, then the worker.
resolvedBackendOrigin();
startStore();
startSessionCheck();
preloadFirstView(window.location.hash);
registerServiceWorker();

const root = document.getElementById('root');
if (root === null) throw new Error('Could not find root element to mount to');

createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
