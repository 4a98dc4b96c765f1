import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// Testing Library only unmounts on its own when test globals are enabled; they are not here.
afterEach(cleanup);

// The suite runs beside the browser journeys, which keep both cores busy; a view that loads its
// code lazily can then take over a second to appear. Waits end as soon as what they wait for is
// there, so a longer limit slows only a failing test.
configure({ asyncUtilTimeout: 3000 });

// jsdom has no canvas drawing (and reports each attempt); views that paint on a canvas get no
// context here, as in a browser that cannot draw, and keep working without one. Tests of the build
// set-up run in Node, without a DOM.
if (typeof HTMLCanvasElement !== 'undefined') {
  HTMLCanvasElement.prototype.getContext = (() => null) as typeof HTMLCanvasElement.prototype.getContext;
}
