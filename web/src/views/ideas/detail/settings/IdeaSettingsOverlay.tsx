import { useRef, type MouseEvent } from 'react';
import { useEscapeToClose } from '../../../frame/useEscapeToClose';
import type { Idea } from '../../../../core/types/idea';
import type { UserProfile } from '../../../../core/types/user';
import { DangerZoneSection } from './DangerZoneSection';
import { EditorPermissionsSection } from './EditorPermissionsSection';
import { JoinRequestsSection } from './JoinRequestsSection';
import { ProposedPlanSection } from './ProposedPlanSection';
import { ResearchLabVisibilitySection } from './ResearchLabVisibilitySection';
import { settingsSectionsFor, type SettingsViewer } from './settingsAccess';
import { StudioPermissionsSection } from './StudioPermissionsSection';

export interface IdeaSettingsOverlayProps {
  idea: Idea;
  icUser: UserProfile;
  executors: UserProfile[];
  requestedExecutors: UserProfile[];
  teamMembers: UserProfile[];
  viewer: SettingsViewer;
  onClose: () => void;
  /** Opens the page's delete confirmation. */
  onDeleteRequested: () => void;
}

/** The team settings of an idea over a dimmed page; a click beside the panel closes it. */
export function IdeaSettingsOverlay({
  idea,
  icUser,
  executors,
  requestedExecutors,
  teamMembers,
  viewer,
  onClose,
  onDeleteRequested,
}: IdeaSettingsOverlayProps) {
  const sections = settingsSectionsFor(idea, viewer);
  const otherExecutors = executors.filter((person) => person.id !== idea.icUserId);
  const panel = useRef<HTMLDivElement>(null);
  useEscapeToClose(panel, onClose);
  const onBackdropClick = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) onClose();
  };

  return (
    <div data-testid="settings-backdrop" className="fixed inset-0 z-40 flex justify-end bg-black/50" onClick={onBackdropClick}>
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby="idea-settings-title"
        className="h-full w-full max-w-xl overflow-y-auto bg-white p-6 shadow-2xl dark:bg-gray-800"
      >
        <div className="flex items-center justify-between">
          <h2 id="idea-settings-title" className="text-2xl font-bold text-gray-900 dark:text-white">
            Settings
          </h2>
          <button
            type="button"
            aria-label="Close"
            onClick={onClose}
            className="rounded-full p-2 text-gray-500 hover:bg-gray-100 dark:hover:bg-gray-700"
          >
            ×
          </button>
        </div>
        <div className="mt-6 space-y-8">
          {sections.proposedPlan && idea.icPlan !== undefined && (
            <ProposedPlanSection idea={idea} plan={idea.icPlan} icUser={icUser} teamMembers={teamMembers} viewer={viewer} />
          )}
          {sections.joinRequests && <JoinRequestsSection ideaId={idea.id} viewerId={viewer.uid} requestedExecutors={requestedExecutors} />}
          <ResearchLabVisibilitySection idea={idea} canEdit={sections.editVisibility} />
          {sections.editorPermissions && <EditorPermissionsSection idea={idea} candidates={otherExecutors} />}
          {sections.studioPermissions && <StudioPermissionsSection idea={idea} candidates={otherExecutors} />}
          {sections.dangerZone && <DangerZoneSection onDeleteRequested={onDeleteRequested} />}
        </div>
      </div>
    </div>
  );
}
