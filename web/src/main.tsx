import './fonts.css';
import './index.css';

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App, preloadFirstView } from './App';
import { resolvedBackendOrigin } from './core/backend';
import { registerServiceWorker } from './core/serviceWorker';
import { startStore } from './core/store';

// Start-up order: find the backend, open the store with its cache, then the worker.
resolvedBackendOrigin();
startStore();
preloadFirstView(window.location.hash);
registerServiceWorker();

const root = document.getElementById('root');
if (root === null) throw new Error('Could not find root element to mount to');

createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
