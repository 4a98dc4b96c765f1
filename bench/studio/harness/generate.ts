// Generated inputs for the studio benchmark: a mind map of a given size whose first branch holds
// exactly `branch` nodes, and a roadmap with completed milestones.
import type { RoadmapStep } from '../../../web/src/core/types/aiReport';
import type { MindMapNode, TimelineEvent } from '../../../web/src/core/types/idea';

let next = 0;
const leaf = (text: string): MindMapNode => ({ id: `n${(next += 1)}`, text, children: [] });

/** A subtree of exactly `size` nodes, `fanOut` children per node, breadth first. */
function subtree(size: number, fanOut: number, label: string): MindMapNode {
  const top = leaf(label);
  const queue = [top];
  let made = 1;
  while (made < size) {
    const parent = queue.shift()!;
    for (let i = 0; i < fanOut && made < size; i += 1) {
      const child = leaf(`${label} ${made}`);
      parent.children.push(child);
      queue.push(child);
      made += 1;
    }
  }
  return top;
}

/** `total` nodes: the root, a first branch of `branch` nodes, and seven more branches sharing the rest. */
export function generateMindMap(total: number, branch: number): MindMapNode {
  const rest = total - 1 - branch;
  const others = Array.from({ length: 7 }, (_, i) => subtree(Math.floor(rest / 7) + (i < rest % 7 ? 1 : 0), 4, `Topic ${i + 2}`));
  return { id: 'root', text: 'Central Idea', children: [subtree(branch, 4, 'Branch'), ...others] };
}

export function generateTimeline(steps: number, milestones: number, createdAt: number): { roadmap: RoadmapStep[]; events: TimelineEvent[] } {
  const units = ['3 days', '1 week', '2 weeks', '1 month'];
  const roadmap = Array.from({ length: steps }, (_, i) => ({ action: `Step ${i + 1}`, tools: 'Tools', deliverable: `Deliverable ${i + 1}`, duration: units[i % units.length] }));
  const events = Array.from({ length: milestones }, (_, i) => ({
    taskId: `t${i}`,
    taskDescription: `Milestone ${i + 1}`,
    completedAt: new Date(createdAt + (i + 1) * 3_600_000 * 20).toISOString(),
  }));
  return { roadmap, events };
}
