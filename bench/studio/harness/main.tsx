// The mind map or the project timeline alone on a page, fed generated data the way the vision
// studio and the workshop feed them. `window.studioBench.mount()` shows the view.
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import './harness.css';
import type { MindMapNode } from '../../../web/src/core/types/idea';
import { MindMap } from '../../../web/src/views/studios/vision/MindMap';
import { ProjectTimeline } from '../../../web/src/views/workspace/timeline/ProjectTimeline';
import { generateMindMap, generateTimeline } from './generate';

const params = new URLSearchParams(location.search);
const view = params.get('view') ?? 'mindmap';
if (params.get('theme') === 'dark') document.documentElement.classList.add('dark');

declare global {
  interface Window {
    studioBench: { mount: () => void };
  }
}

const tree = generateMindMap(Number(params.get('nodes') ?? 1000), Number(params.get('branch') ?? 200));
const CREATED = Date.parse('2026-01-01T00:00:00Z');
const timeline = generateTimeline(Number(params.get('steps') ?? 100), Number(params.get('milestones') ?? 200), CREATED);

function MindMapHarness() {
  const [root, setRoot] = useState<MindMapNode>(tree);
  return <MindMap rootNode={root} onChange={setRoot} isLocked={false} />;
}

const root = createRoot(document.getElementById('root')!);
root.render(<p className="text-sm text-gray-500">Loading tool...</p>);
window.studioBench = {
  mount: () =>
    root.render(
      view === 'mindmap' ? (
        <MindMapHarness />
      ) : (
        <ProjectTimeline
          roadmap={timeline.roadmap}
          timelineEvents={timeline.events}
          ideaCreatedAt={new Date(CREATED).toISOString()}
          isGeneratingTasksForStep={null}
          isCurrentUserTheIC
          onGenerateTasks={() => undefined}
          onUpdateRoadmap={async () => undefined}
        />
      ),
    ),
};
if (params.get('mount') !== 'manual') window.studioBench.mount();
