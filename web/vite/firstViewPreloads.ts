import type { HtmlTagDescriptor, Plugin } from 'vite';

/** What the plugin reads of a built chunk or asset (a subset of the bundler's output items). */
export type BundleItem =
  | { type: 'chunk'; fileName: string; isEntry: boolean; moduleIds: readonly string[]; imports: readonly string[] }
  | { type: 'asset'; fileName: string };

export interface FirstViewPreloadOptions {
  /** Source modules (paths from the web folder, e.g. "src/views/frame/AppFrame.tsx") loaded on first use that the first screen needs. */
  modules: readonly string[];
  /** Built asset files to preload, matched on their output name (fonts the first screen draws with). */
  fonts: RegExp;
}

const normalise = (path: string) => path.replaceAll('\\', '/');

/**
 * The chunks holding `modules` and every chunk they import statically, in first-reached order,
 * less the entry chunks and what they import (the entry's own script loads those already).
 * Throws when a module is in no chunk, so a renamed view fails the build instead of silently
 * losing its hint.
 */
export function chunksToPreload(bundle: Record<string, BundleItem>, modules: readonly string[]): string[] {
  const chunks = new Map<string, Extract<BundleItem, { type: 'chunk' }>>();
  for (const item of Object.values(bundle)) if (item.type === 'chunk') chunks.set(item.fileName, item);

  const loadedByEntry = new Set<string>();
  const markEntry = (file: string) => {
    if (loadedByEntry.has(file)) return;
    loadedByEntry.add(file);
    chunks.get(file)?.imports.forEach(markEntry);
  };
  for (const chunk of chunks.values()) if (chunk.isEntry) markEntry(chunk.fileName);

  const wanted: string[] = [];
  const seen = new Set<string>();
  const add = (file: string) => {
    if (seen.has(file) || loadedByEntry.has(file)) return;
    seen.add(file);
    wanted.push(file);
    chunks.get(file)?.imports.forEach(add);
  };
  for (const module of modules) {
    const suffix = `/${normalise(module).replace(/^\.?\//, '')}`;
    const chunk = [...chunks.values()].find((item) => item.moduleIds.some((id) => normalise(id).endsWith(suffix)));
    if (chunk === undefined) throw new Error(`firstViewPreloads: no chunk holds ${module}`);
    add(chunk.fileName);
  }
  return wanted;
}

/** The built assets whose output name matches `pattern`, sorted for a stable document. */
export function assetsToPreload(bundle: Record<string, BundleItem>, pattern: RegExp): string[] {
  return Object.values(bundle)
    .filter((item) => item.type === 'asset' && pattern.test(item.fileName))
    .map((item) => item.fileName)
    .sort();
}

/** The link tags for the entry document's head: module hints first, then fonts. */
export function preloadTags(base: string, chunks: readonly string[], fonts: readonly string[]): HtmlTagDescriptor[] {
  const href = (file: string) => `${base}${file}`;
  return [
    ...chunks.map((file) => ({ tag: 'link', attrs: { rel: 'modulepreload', crossorigin: true, href: href(file) }, injectTo: 'head' as const })),
    ...fonts.map((file) => ({
      tag: 'link',
      // Fonts are always fetched in CORS mode, so the hint must be too or the browser fetches twice.
      attrs: { rel: 'preload', as: 'font', type: 'font/woff2', crossorigin: true, href: href(file) },
      injectTo: 'head' as const,
    })),
  ];
}

/**
 * Adds preload hints to the built entry document for the code and fonts of the first screen
 * (the frame and the dashboard), so the browser fetches them alongside the entry script instead
 * of in rounds as each module asks for the next. Builds only; the development server serves
 * modules one by one anyway.
 */
export function firstViewPreloads(options: FirstViewPreloadOptions): Plugin {
  let base = '/';
  return {
    name: 'quillmere-first-view-preloads',
    apply: 'build',
    configResolved: (config) => {
      base = config.base;
    },
    transformIndexHtml: {
      order: 'post',
      handler: (_html, context) => {
        const bundle = context.bundle as Record<string, BundleItem> | undefined;
        if (bundle === undefined) return [];
        return preloadTags(base, chunksToPreload(bundle, options.modules), assetsToPreload(bundle, options.fonts));
      },
    },
  };
}
