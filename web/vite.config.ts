import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import { entryPlaceholders } from './vite/entryPlaceholders.ts';
import { firstViewPreloads } from './vite/firstViewPreloads.ts';

const backend = (process.env.QUILLMERE_BACKEND ?? '').replace(/\/+$/, '');

const FONT_FILE = /\.(woff2?|ttf|otf|eot)$/i;

// The first screen after start-up: the frame with its parts and the dashboard (see
// preloadFirstView in src/App.tsx), and the Latin faces of the weights they draw with.
const FIRST_VIEW_MODULES = [
  'src/views/frame/AppFrame.tsx',
  'src/views/frame/Header.tsx',
  'src/views/frame/Footer.tsx',
  'src/views/frame/ToastStack.tsx',
  'src/views/frame/ScrollToTopButton.tsx',
  'src/views/calm/MusicPlayerHost.tsx',
  'src/views/routes/lazyViews.ts',
  'src/views/dashboard/DashboardPage.tsx',
];
const FIRST_VIEW_FONTS = /\/poppins-latin-[3-7]00-normal-[^/]*\.woff2$/;

export default defineConfig({
  plugins: [
    react(),
    tailwindcss(),
    entryPlaceholders(backend),
    firstViewPreloads({ modules: FIRST_VIEW_MODULES, fonts: FIRST_VIEW_FONTS }),
  ],
  // The dev server serves the worker, manifest and icons from assets/; release builds leave
  // them out because the C++ build embeds assets/ next to dist/ itself.
  publicDir: '../assets',
  server: {
    proxy: backend === '' ? undefined : { '/v1': { target: backend, changeOrigin: true, ws: true } },
  },
  build: {
    copyPublicDir: false,
    cssCodeSplit: false,
    rolldownOptions: {
      output: {
        entryFileNames: 'assets/js/[name]-[hash].js',
        chunkFileNames: 'assets/js/[name]-[hash].js',
        assetFileNames: ({ names }) => {
          const name = names[0] ?? '';
          // cssCodeSplit: false yields a single stylesheet that Vite calls "style"; name it after the entry.
          if (name.endsWith('.css')) return 'assets/css/index-[hash][extname]';
          if (FONT_FILE.test(name)) return 'assets/fonts/[name]-[hash][extname]';
          return 'assets/media/[name]-[hash][extname]';
        },
      },
    },
  },
  test: {
    environment: 'jsdom',
    setupFiles: ['src/testSetup.ts'],
    include: ['src/**/*.test.{ts,tsx}', 'vite/**/*.test.ts'],
    restoreMocks: true,
    unstubEnvs: true,
    unstubGlobals: true,
  },
});
