// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { assetsToPreload, chunksToPreload, preloadTags, type BundleItem } from './firstViewPreloads';

const chunk = (fileName: string, moduleIds: string[], imports: string[] = [], isEntry = false): BundleItem => ({
  type: 'chunk',
  fileName,
  isEntry,
  moduleIds: moduleIds.map((id) => `/repo/web/${id}`),
  imports,
});
const asset = (fileName: string): BundleItem => ({ type: 'asset', fileName });

// An entry with React in a shared chunk, a frame whose chunk also holds the routes, a header part
// and a dashboard sharing a card chunk with it, and a view nobody asked for.
const BUNDLE: Record<string, BundleItem> = Object.fromEntries(
  [
    chunk('js/index.js', ['src/main.tsx', 'src/App.tsx'], ['js/react.js'], true),
    chunk('js/react.js', ['node_modules/react/index.js']),
    chunk('js/AppFrame.js', ['src/views/routes/AppRoutes.tsx', 'src/views/frame/AppFrame.tsx'], ['js/index.js', 'js/react.js', 'js/router.js']),
    chunk('js/router.js', ['node_modules/react-router/index.js'], ['js/react.js']),
    chunk('js/Header.js', ['src/views/frame/Header.tsx'], ['js/index.js', 'js/card.js', 'js/icons.js']),
    chunk('js/icons.js', ['src/views/frame/icons.tsx']),
    chunk('js/DashboardPage.js', ['src/views/dashboard/DashboardPage.tsx'], ['js/card.js', 'js/router.js']),
    chunk('js/card.js', ['src/views/shared/IdeaCard.tsx'], ['js/index.js']),
    chunk('js/ProfilePage.js', ['src/views/profile/ProfilePage.tsx'], ['js/card.js']),
    asset('fonts/poppins-latin-400-normal-a1.woff2'),
    asset('fonts/poppins-latin-ext-400-normal-b2.woff2'),
    asset('fonts/poppins-latin-700-normal-c3.woff2'),
    asset('css/index-d4.css'),
  ].map((item) => [item.fileName, item]),
);

describe('first view preload hints', () => {
  it('lists the asked-for chunks and what they import, once each, without what the entry loads', () => {
    expect(chunksToPreload(BUNDLE, ['src/views/frame/AppFrame.tsx', 'src/views/frame/Header.tsx', 'src/views/dashboard/DashboardPage.tsx'])).toEqual([
      'js/AppFrame.js',
      'js/router.js',
      'js/Header.js',
      'js/card.js',
      'js/icons.js',
      'js/DashboardPage.js',
    ]);
  });

  it('finds a module that shares a chunk named after another one, and needs nothing for one inside the entry', () => {
    expect(chunksToPreload(BUNDLE, ['src/views/routes/AppRoutes.tsx'])).toEqual(['js/AppFrame.js', 'js/router.js']);
    expect(chunksToPreload(BUNDLE, ['src/App.tsx'])).toEqual([]);
  });

  it('fails the build for a module no chunk holds, so a moved view does not silently lose its hint', () => {
    expect(() => chunksToPreload(BUNDLE, ['src/views/dashboard/Dashboard.tsx'])).toThrow(/src\/views\/dashboard\/Dashboard\.tsx/);
    // A path that only ends the same way is another module.
    expect(() => chunksToPreload(BUNDLE, ['Page.tsx'])).toThrow();
  });

  it('preloads fonts in CORS mode, as the browser fetches them, and modules before fonts', () => {
    const fonts = assetsToPreload(BUNDLE, /\/poppins-latin-\d00-normal-[^/]*\.woff2$/);
    expect(fonts).toEqual(['fonts/poppins-latin-400-normal-a1.woff2', 'fonts/poppins-latin-700-normal-c3.woff2']);
    expect(preloadTags('/', ['js/AppFrame.js'], fonts.slice(0, 1))).toEqual([
      { tag: 'link', attrs: { rel: 'modulepreload', crossorigin: true, href: '/js/AppFrame.js' }, injectTo: 'head' },
      {
        tag: 'link',
        attrs: { rel: 'preload', as: 'font', type: 'font/woff2', crossorigin: true, href: '/fonts/poppins-latin-400-normal-a1.woff2' },
        injectTo: 'head',
      },
    ]);
  });
});
